/*
 * Implements the shared part of the screen tree: teardown, the update, draw and device walks, and
 * the passing down of transforms, layout and colour. Setters store a value, call the matching hook
 * and push the result through the subtree. A position goes through two stages: UpdateLayout turns
 * the position as set into one relative to the parent's hot spot, and GetWorldTransform combines
 * that with the cached world transform of the parent. The walks bracket their loops with Enter,
 * BeginWalk, EndWalk and Leave, in that order, so that list changes made by child code are held
 * back until it is safe to apply them.
 */
#include "QOR/gui/CBaseObject.h"

#include "QOR/core/ColorConvert.h"
#include "QOR/core/LiveObjects.h"
#include "QOR/core/SinTable.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/tween/CTweenManager.h"

#include <algorithm>
#include <functional>

namespace QOR
{
int CBaseObject::s_PressWalkDepth = 0;
std::vector<std::pair<CBaseObject*, CBaseObject*>> CBaseObject::s_PressDeliveries;
std::vector<CBaseObject*> CBaseObject::s_DestroyedOrphans;

CBaseObject::CBaseObject(const std::string& name) : m_Name(name), m_HitPolygon(4)
{
    // UpdateLayout reads the position from m_TransformAsSet, so it must match m_Transform even
    // before the first SetPosition.
    m_TransformAsSet = m_Transform;
}

CBaseObject::~CBaseObject()
{
    LiveObjects::Forget(this);
    // A tween must never write into a deleted object.
    if (CTweenManager* tweens = GetEngineTweenManager())
        tweens->RemoveTweensOf(this);
    // m_Parent is cleared before the call, so the parent is told about this object while it no
    // longer points back.
    if (m_Parent)
    {
        CBaseObject* parent = m_Parent;
        m_Parent = nullptr;
        parent->ForgetChild(this);
    }
    DetachFromKeepers();

    std::vector<CBaseObject*> children;
    // The list is moved to a local and each child's link cleared before its delete. The child's
    // destructor then finds no parent and does not call ForgetChild on an object that is being
    // torn down.
    children.swap(m_Children);
    for (CBaseObject* child : children)
    {
        // A child removed during a walk leaves a null slot.
        if (!child)
            continue;
        child->m_Parent = nullptr;
        child->m_Transform.parent = nullptr;
        delete child;
    }
    std::vector<CBaseObject*> pending;
    pending.swap(m_PendingChildren);
    for (CBaseObject* child : pending)
    {
        child->m_PendingParent = nullptr;
        delete child;
    }
    std::vector<CBaseObject*> detached;
    detached.swap(m_DetachedForDeletion);
    for (CBaseObject* child : detached)
    {
        child->m_DeletionOwner = nullptr;
        delete child;
    }
}

void CBaseObject::DispatchEvent(Event event, CBaseObject* sender)
{
    (void)event;
    (void)sender;
}

void CBaseObject::PassEventToParent(const Event& event, CBaseObject* sender)
{
    if (!m_Parent)
        return;
    // Noted before the dispatch, so the record already exists while the parent's handler runs.
    // Only presses made inside a press walk are noted.
    if (s_PressWalkDepth > 0 && event.type == EVENT_MOUSE_DOWN)
        s_PressDeliveries.emplace_back(m_Parent, sender);
    m_Parent->DispatchEvent(event, sender);
}

Vector CBaseObject::GetPosition()
{
    return m_TransformAsSet.position;
}

void CBaseObject::LoadXmlAttributes(pugi::xml_node node)
{
    (void)node;
}

void CBaseObject::OnDeviceLost()
{
    Enter();
    BeginWalk();
    // Notices go to every child still in the list, including hidden and dead ones, unlike Update
    // and Draw, which skip the dead.
    for (std::size_t i = m_Children.size(); i-- > 0;)
        if (CBaseObject* child = m_Children[i])
            child->OnDeviceLost();
    EndWalk();
    Leave(0);
}

void CBaseObject::OnRestore()
{
    Enter();
    BeginWalk();
    for (std::size_t i = m_Children.size(); i-- > 0;)
        if (CBaseObject* child = m_Children[i])
            child->OnRestore();
    EndWalk();
    Leave(0);
}

int CBaseObject::Update()
{
    Enter();
    // Taken one at a time from the live list: a hook of one addition may
    // delete a later pending child, which then leaves the list by itself.
    while (!m_PendingChildren.empty())
    {
        // Taken off the list and unlinked before AddChild, so the child is no longer marked as
        // pending when it gets its real parent.
        CBaseObject* child = m_PendingChildren.front();
        m_PendingChildren.erase(m_PendingChildren.begin());
        child->m_PendingParent = nullptr;
        AddChild(child);
    }
    if (GetChildCount() == 0)
        return Leave(WALK_NOT_HANDLED);
    if (!m_ReorderQueue.empty())
        ApplyReorderQueue();
    // Pending children and reorders are already applied by now, so a hidden object still takes
    // them in. Its dead children stay until an update while it is visible, because
    // DeleteDeadChildren is not reached.
    if (!m_Visible)
        return Leave(WALK_INACTIVE);
    BeginWalk();
    int result = WALK_NOT_HANDLED;
    // Runs from the last child to the first, the reverse of drawing order. The size is read once,
    // which works because additions wait in the pending list and removals only empty a slot.
    for (std::size_t i = m_Children.size(); i-- > 0;)
    {
        CBaseObject* child = m_Children[i];
        if (!child || child->m_Dead)
            continue;
        result = child->Update();
        if (result != WALK_NOT_HANDLED && result != WALK_INACTIVE)
            break;
    }
    EndWalk();
    // Must follow EndWalk, since deleting children changes the list that the loop was indexing.
    DeleteDeadChildren();
    return Leave(result);
}

int CBaseObject::Draw()
{
    if (!m_Visible)
        return WALK_INACTIVE;
    Enter();
    BeginWalk();
    int result = WALK_NOT_HANDLED;
    // First to last, so later children are painted over earlier ones.
    for (std::size_t i = 0; i < m_Children.size(); ++i)
    {
        CBaseObject* child = m_Children[i];
        if (!child || child->m_Dead)
            continue;
        int r = child->Draw();
        if (r != WALK_NOT_HANDLED && r != WALK_INACTIVE)
        {
            result = r;
            break;
        }
    }
    EndWalk();
    return Leave(result);
}

void CBaseObject::SetPosition(const Vector& position)
{
    m_Transform.position = position;
    m_TransformAsSet = m_Transform;
    // With a parent, UpdateLayout calls OnPositionChanged after computing the final position;
    // without one it does not, so the hook is called here. Either way it runs once for this
    // object.
    if (!m_Parent)
        OnPositionChanged();
    UpdateLayout();
}

void CBaseObject::SetPositionF(float x, float y, float z)
{
    SetPosition(Vector(x, y, z));
}

void CBaseObject::SetScale(const Vector& scale)
{
    m_Transform.scale = scale;
    OnScaleChanged();
    UpdateTransform();
}

void CBaseObject::SetScaleF(float x, float y, float z)
{
    SetScale(Vector(x, y, z));
}

void CBaseObject::SetRotation(const float& degrees)
{
    // 370 becomes 10 and -30 becomes 330. m_Angle keeps the degrees for GetRotation, while the
    // transform holds radians.
    float value = degrees;
    if (value >= 360.0f)
        value -= 360.0f;
    else if (value < 0.0f)
        value += 360.0f;
    m_Angle = value;
    m_Transform.angle = value * 3.1415927f / 180.0f;
    OnRotationChanged();
    UpdateTransform();
}

void CBaseObject::SetSize(const Vector& size)
{
    m_Size = size;
    // Hot-spot offsets depend on the size, so the offset is recomputed before the transforms are
    // passed on. The layout comes last because the children's anchors read the new m_Size.
    m_Transform.hotSpot = GetHotSpotOffset(m_HotSpotType);
    UpdateTransform();
    OnSizeChanged();
    UpdateLayout();
}

void CBaseObject::SetSizeF(float width, float height, float depth)
{
    SetSize(Vector(width, height, depth));
}

void CBaseObject::SetHotSpot(const int& type, Vector custom)
{
    m_HotSpotType = type;
    // Must be stored before GetHotSpotOffset, which returns this member for HS_CUSTOM.
    m_CustomHotSpot = custom;
    m_Transform.hotSpot = GetHotSpotOffset(type);
    UpdateTransform();
    OnHotSpotChanged();
}

// Offsets are measured from the upper left corner: for a size of 100 by 40, HS_MD gives (50, 40).
// A custom hot spot is returned as given and does not follow the size.
Vector CBaseObject::GetHotSpotOffset(int type) const
{
    float w = m_Size.x;
    float h = m_Size.y;
    switch (type)
    {
    case HS_UL:
        return Vector(0.0f, 0.0f, 0.0f);
    case HS_MU:
        return Vector(w / 2, 0.0f, 0.0f);
    case HS_UR:
        return Vector(w, 0.0f, 0.0f);
    case HS_ML:
        return Vector(0.0f, h / 2, 0.0f);
    case HS_MID:
        return Vector(w / 2, h / 2, 0.0f);
    case HS_MR:
        return Vector(w, h / 2, 0.0f);
    case HS_DL:
        return Vector(0.0f, h, 0.0f);
    case HS_MD:
        return Vector(w / 2, h, 0.0f);
    case HS_DR:
        return Vector(w, h, 0.0f);
    case HS_CUSTOM:
        return m_CustomHotSpot;
    default:
        return Vector(0.0f, 0.0f, 0.0f);
    }
}

void CBaseObject::SetAnchor(int anchor)
{
    m_Anchor = anchor;
    UpdateLayout();
}

void CBaseObject::SetColor(Color color, bool own)
{
    m_Color = color;
    if (own)
        m_OwnColor = color;
    OnColorChanged();
    for (std::size_t i = 0; i < m_Children.size(); ++i)
    {
        CBaseObject* child = m_Children[i];
        if (!child)
            continue;
        // Mixing starts from the child's own colour, not its current one, so repeated fades do not
        // build up. A parent alpha of 128 and an own alpha of 200 give about 100.
        Color mixed = child->m_OwnColor;
        float alpha = m_Color.a / 255.0f;
        mixed.a = FloatToByteBits(alpha * child->m_OwnColor.a);
        if (m_InheritColor)
        {
            float red = m_Color.r / 255.0f;
            float green = m_Color.g / 255.0f;
            float blue = m_Color.b / 255.0f;
            mixed.r = FloatToByteBits(red * child->m_OwnColor.r);
            mixed.g = FloatToByteBits(green * child->m_OwnColor.g);
            mixed.b = FloatToByteBits(blue * child->m_OwnColor.b);
        }
        // own is false so that the mixed colour does not replace the child's own one; the call
        // then repeats the mixing one level down.
        child->SetColor(mixed, false);
    }
}

void CBaseObject::SetInheritColor(bool inherit)
{
    m_InheritColor = inherit;
    OnColorChanged();
    for (std::size_t i = 0; i < m_Children.size(); ++i)
        if (CBaseObject* child = m_Children[i])
            child->SetInheritColor(inherit);
}

void CBaseObject::SetDisabled(const bool& disabled)
{
    m_Disabled = disabled;
    OnDisabledChanged();
}

void CBaseObject::SetLayer(const int& layer)
{
    m_Layer = layer;
    if (m_Parent && m_Parent->m_SortMode == SORT_BY_LAYER)
    {
        // The highest layer is only raised here; moving a child to a lower layer leaves it as it
        // was.
        if (m_Parent->m_HighestChildLayer < layer)
            m_Parent->m_HighestChildLayer = layer;
        m_Parent->SortChildren();
    }
}

void CBaseObject::UpdateTransform()
{
    // The own cache is refreshed first because the children build theirs from this object's
    // GetWorldTransform.
    if (m_Parent)
        m_WorldTransformCache = m_Parent->GetWorldTransform();
    else
        m_WorldTransformCache = Transform();
    for (std::size_t i = 0; i < m_Children.size(); ++i)
    {
        CBaseObject* child = m_Children[i];
        if (!child)
            continue;
        // The hook runs before the child's cache is refreshed, so GetWorldTransform called on the
        // child inside it still uses the old parent transform.
        child->OnParentTransformChanged();
        child->UpdateTransform();
    }
}

Transform CBaseObject::GetWorldTransform() const
{
    const Transform& cache = m_WorldTransformCache;
    Transform result = m_Transform;
    result.parent = nullptr;
    result.scale.x = m_Transform.scale.x * cache.scale.x;
    result.scale.y = m_Transform.scale.y * cache.scale.y;
    // Scales the local position by the parent, moves it, then turns it about the parent's
    // position. Local (10, 0) under a parent at (100, 50) with scale 2 and a quarter turn goes to
    // (120, 50) and then to about (100, 70).
    float x = m_Transform.position.x * cache.scale.x + cache.position.x;
    float y = m_Transform.position.y * cache.scale.y + cache.position.y;
    if (cache.angle != 0.0f)
    {
        float sn = TableSin(cache.angle);
        float cs = TableCos(cache.angle);
        float dx = x - cache.position.x;
        float dy = y - cache.position.y;
        x = dx * cs - dy * sn + cache.position.x;
        y = dy * cs + dx * sn + cache.position.y;
    }
    result.position.x = x;
    result.position.y = y;
    result.angle = m_Transform.angle + cache.angle;
    return result;
}

void CBaseObject::UpdateLayout()
{
    // This fills the children's caches from the old position; the loop at the end lays them out
    // again and so refreshes them from the new one.
    UpdateTransform();
    if (m_Parent)
    {
        Vector parentSize = m_Parent->m_Size;
        // A parent without a size, such as a plain grouping node, lays out its children as if it
        // covered the screen. Both sides must be 0 for this.
        if (parentSize.x == 0.0f && parentSize.y == 0.0f)
            parentSize = GetEngineScreenSize();
        float hw = parentSize.x / 2;
        float hh = parentSize.y / 2;
        // Starts from the position as set rather than the computed one, so repeated layouts do not
        // add the anchor offset again.
        float x = m_TransformAsSet.position.x;
        float y = m_TransformAsSet.position.y;
        static const float kAnchorX[9] = {-1, 0, 1, -1, 0, 1, -1, 0, 1};
        static const float kAnchorY[9] = {-1, -1, -1, 0, 0, 0, 1, 1, 1};
        if (m_Anchor >= 0 && m_Anchor < 9)
        {
            // In a 200 by 100 parent, anchor 2 adds (100, -50) and a parent hot spot of 0 then
            // takes away (-100, -50). A set position of (-10, 5) ends up at (190, 5), ten units in
            // from the right edge.
            x += kAnchorX[m_Anchor] * hw;
            y += kAnchorY[m_Anchor] * hh;
        }
        // From the parent's centre to the parent's hot spot.
        int parentHotSpot = m_Parent->m_HotSpotType;
        if (parentHotSpot >= 0 && parentHotSpot < 9)
        {
            x -= kAnchorX[parentHotSpot] * hw;
            y -= kAnchorY[parentHotSpot] * hh;
        }
        m_Transform.position.x = x;
        m_Transform.position.y = y;
        OnPositionChanged();
    }
    for (std::size_t i = 0; i < m_Children.size(); ++i)
        if (CBaseObject* child = m_Children[i])
            child->UpdateLayout();
}
} // namespace QOR

#include "QOR/gui/CBaseObject.h"

#include "QOR/core/ColorConvert.h"
#include "QOR/core/Geometry.h"
#include "QOR/core/Log.h"
#include "QOR/core/Matrix.h"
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

namespace
{
void EraseValue(std::vector<CBaseObject*>& list, const CBaseObject* value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}
} // namespace

CBaseObject::CBaseObject(const std::string& name) : m_Name(name), m_HitPolygon(4)
{
    m_TransformAsSet = m_Transform;
}

CBaseObject::~CBaseObject()
{
    // A tween must never write into a deleted object.
    if (CTweenManager* tweens = GetEngineTweenManager())
        tweens->RemoveTweensOf(this);
    if (m_Parent)
    {
        CBaseObject* parent = m_Parent;
        m_Parent = nullptr;
        parent->ForgetChild(this);
    }
    DetachFromKeepers();

    std::vector<CBaseObject*> children;
    children.swap(m_Children);
    for (CBaseObject* child : children)
    {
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

void CBaseObject::DetachFromKeepers()
{
    if (m_PendingParent)
    {
        EraseValue(m_PendingParent->m_PendingChildren, this);
        m_PendingParent = nullptr;
    }
    if (m_DeletionOwner)
    {
        EraseValue(m_DeletionOwner->m_DetachedForDeletion, this);
        m_DeletionOwner = nullptr;
    }
    if (m_Orphaned)
    {
        EraseValue(s_DestroyedOrphans, this);
        m_Orphaned = false;
    }
}

void CBaseObject::DeleteDestroyedOrphans()
{
    while (!s_DestroyedOrphans.empty())
    {
        CBaseObject* orphan = s_DestroyedOrphans.back();
        s_DestroyedOrphans.pop_back();
        orphan->m_Orphaned = false;
        delete orphan;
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

bool CBaseObject::IsContains(const Vector& point)
{
    Transform world = Transform::GetWorldTransform(m_Transform);
    Matrix matrix;
    matrix.SetTransform(world);
    const Vector corners[4] = {Vector(0.0f, 0.0f), Vector(m_Size.x, 0.0f), Vector(m_Size.x, m_Size.y),
                               Vector(0.0f, m_Size.y)};
    m_HitPolygon.resize(4);
    for (int i = 0; i < 4; ++i)
        m_HitPolygon[i] = matrix.Apply(corners[i]);
    return IsPointInPolygon(point, m_HitPolygon);
}

void CBaseObject::EndWalk()
{
    if (--m_IterationDepth > 0)
        return;
    EraseValue(m_Children, nullptr);
    if (m_SortPending)
    {
        m_SortPending = false;
        SortChildren();
    }
}

int CBaseObject::Leave(int result)
{
    if (--m_Busy > 0 || m_IterationDepth > 0)
        return result;
    if (!m_DetachedForDeletion.empty())
    {
        std::vector<CBaseObject*> detached;
        detached.swap(m_DetachedForDeletion);
        for (CBaseObject* child : detached)
        {
            child->m_DeletionOwner = nullptr;
            delete child;
        }
    }
    return result;
}

void CBaseObject::ClearHover()
{
    m_Hovered = false;
    DispatchEvent(Event(EVENT_MOUSE_LEAVE, 0), this);
}

int CBaseObject::OnMouseMove()
{
    if (!m_Visible || m_Disabled)
    {
        // A hover that outlived its object's activity must not take a later press.
        if (m_Hovered)
        {
            Enter();
            ClearHover();
            return Leave(WALK_INACTIVE);
        }
        return WALK_INACTIVE;
    }
    if (IsMouseTransparent())
        return WALK_NOT_HANDLED;
    Enter();
    if (m_Clickable)
    {
        if (IsContains(GetEngineMousePosition()))
        {
            if (m_Hovered)
                return Leave(WALK_HIT);
            DispatchEvent(Event(EVENT_MOUSE_ENTER, 0), this);
            m_Hovered = true;
            return Leave(WALK_NOT_HANDLED);
        }
        if (m_Hovered)
        {
            ClearHover();
            return Leave(WALK_HIT);
        }
    }
    BeginWalk();
    int result = WALK_NOT_HANDLED;
    CBaseObject* hit = nullptr;
    for (std::size_t i = m_Children.size(); i-- > 0;)
    {
        CBaseObject* child = m_Children[i];
        if (!child || child->m_Dead)
            continue;
        int r = child->OnMouseMove();
        if (r == WALK_HIT)
        {
            hit = child;
            break;
        }
        if (r == WALK_HANDLED)
        {
            result = WALK_HANDLED;
            break;
        }
    }
    EndWalk();
    if (hit)
    {
        DispatchEvent(Event(EVENT_CHILD_MOUSE_MOVE, 0), hit);
        result = WALK_HANDLED;
    }
    return Leave(result);
}

// Asks the children from the topmost down until one takes the input: a hit
// (2) is handed back in hit, a handled input (3) ends the walk with 3.
int CBaseObject::WalkChildrenTopDown(const std::function<int(CBaseObject*)>& ask, CBaseObject*& hit)
{
    BeginWalk();
    int result = WALK_NOT_HANDLED;
    hit = nullptr;
    for (std::size_t i = m_Children.size(); i-- > 0;)
    {
        CBaseObject* child = m_Children[i];
        if (!child || child->m_Dead)
            continue;
        int r = ask(child);
        if (r == WALK_HIT)
        {
            hit = child;
            break;
        }
        if (r == WALK_HANDLED)
        {
            result = WALK_HANDLED;
            break;
        }
    }
    EndWalk();
    return result;
}

int CBaseObject::MouseWalk(int button, bool press)
{
    if (!m_Visible || m_Disabled)
        return WALK_INACTIVE;
    Enter();
    if (press && s_PressWalkDepth++ == 0)
        s_PressDeliveries.clear();
    int result = WALK_NOT_HANDLED;
    bool taken = false;
    if (m_Clickable && m_Hovered)
    {
        // Hovered is only refreshed by moves; a press elsewhere since then is not ours.
        if (IsContains(GetEngineMousePosition()))
        {
            taken = true;
            if (press)
            {
                DispatchEvent(Event(EVENT_MOUSE_DOWN, 0), this);
                result = WALK_HIT;
            }
            else
            {
                DispatchEvent(Event(EVENT_CLICK, 0), this);
                result = WALK_HANDLED;
            }
        }
        else
        {
            ClearHover();
        }
    }
    if (!taken)
    {
        CBaseObject* hit = nullptr;
        result =
            WalkChildrenTopDown([button, press](CBaseObject* child)
                                { return press ? child->OnMouseDown(button) : child->OnMouseUp(button); },
                                hit);
        if (hit)
        {
            // A child that already handed its press up to us is not told twice.
            bool delivered = press && std::find(s_PressDeliveries.begin(), s_PressDeliveries.end(),
                                                std::make_pair(this, hit)) != s_PressDeliveries.end();
            if (!delivered)
                DispatchEvent(Event(press ? EVENT_MOUSE_DOWN : EVENT_CLICK, 0), hit);
            result = WALK_HANDLED;
        }
    }
    if (press && --s_PressWalkDepth == 0)
        s_PressDeliveries.clear();
    return Leave(result);
}

int CBaseObject::OnMouseDown(int button)
{
    return MouseWalk(button, true);
}

int CBaseObject::OnMouseUp(int button)
{
    return MouseWalk(button, false);
}

int CBaseObject::OnKeyDown(int key)
{
    return KeyWalk(key, true);
}

int CBaseObject::OnKeyUp(int key)
{
    return KeyWalk(key, false);
}

int CBaseObject::KeyWalk(int key, bool down)
{
    if (!m_Visible || m_Disabled)
        return WALK_INACTIVE;
    Enter();
    CBaseObject* hit = nullptr;
    int result = WalkChildrenTopDown(
        [key, down](CBaseObject* child) { return down ? child->OnKeyDown(key) : child->OnKeyUp(key); }, hit);
    if (hit)
    {
        DispatchEvent(Event(down ? EVENT_KEY_DOWN : EVENT_KEY_UP, 0), hit);
        result = WALK_HANDLED;
    }
    return Leave(result);
}

void CBaseObject::OnDeviceLost()
{
    Enter();
    BeginWalk();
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
        CBaseObject* child = m_PendingChildren.front();
        m_PendingChildren.erase(m_PendingChildren.begin());
        child->m_PendingParent = nullptr;
        AddChild(child);
    }
    if (GetChildCount() == 0)
        return Leave(WALK_NOT_HANDLED);
    if (!m_ReorderQueue.empty())
        ApplyReorderQueue();
    if (!m_Visible)
        return Leave(WALK_INACTIVE);
    BeginWalk();
    int result = WALK_NOT_HANDLED;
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
    m_CustomHotSpot = custom;
    m_Transform.hotSpot = GetHotSpotOffset(type);
    UpdateTransform();
    OnHotSpotChanged();
}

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
    if (m_Parent && m_Parent->m_SortMode == 1)
    {
        if (m_Parent->m_HighestChildLayer < layer)
            m_Parent->m_HighestChildLayer = layer;
        m_Parent->SortChildren();
    }
}

void CBaseObject::SortChildren()
{
    if (IsIterating())
    {
        m_SortPending = true;
        return;
    }
    std::stable_sort(m_Children.begin(), m_Children.end(),
                     [](const CBaseObject* a, const CBaseObject* b) { return a->m_Layer < b->m_Layer; });
}

void CBaseObject::InsertSorted(std::size_t index)
{
    if (IsIterating())
    {
        m_SortPending = true;
        return;
    }
    auto byLayer = [](const CBaseObject* a, const CBaseObject* b) { return a->m_Layer < b->m_Layer; };
    CBaseObject* child = m_Children[index];
    m_Children.erase(m_Children.begin() + std::ptrdiff_t(index));
    // The rest is sorted unless a sort is owed; then the whole list is sorted,
    // which gives the same order a stable sort of the appended list would.
    if (!std::is_sorted(m_Children.begin(), m_Children.end(), byLayer))
    {
        m_Children.push_back(child);
        SortChildren();
        return;
    }
    auto at = std::upper_bound(m_Children.begin(), m_Children.end(), child, byLayer);
    m_Children.insert(at, child);
}

int CBaseObject::IndexOfChild(const CBaseObject* child) const
{
    if (!child)
        return -1;
    for (std::size_t i = 0; i < m_Children.size(); ++i)
        if (m_Children[i] == child)
            return int(i);
    return -1;
}

bool CBaseObject::IsAncestorOrSelf(const CBaseObject* object) const
{
    for (const CBaseObject* p = this; p; p = p->m_Parent ? p->m_Parent : p->m_PendingParent)
        if (p == object)
            return true;
    return false;
}

std::size_t CBaseObject::GetChildCount() const
{
    return std::size_t(std::count_if(m_Children.begin(), m_Children.end(),
                                     [](const CBaseObject* c) { return c != nullptr; }));
}

std::vector<CBaseObject*> CBaseObject::GetChildren() const
{
    std::vector<CBaseObject*> result;
    result.reserve(m_Children.size());
    for (CBaseObject* child : m_Children)
        if (child)
            result.push_back(child);
    return result;
}

void CBaseObject::TakeOutOfList(CBaseObject* child)
{
    int index = IndexOfChild(child);
    if (index < 0)
        return;
    if (IsIterating())
        m_Children[std::size_t(index)] = nullptr;
    else
        m_Children.erase(m_Children.begin() + index);
}

void CBaseObject::InsertChildAt(CBaseObject* child, std::size_t index)
{
    if (index > m_Children.size())
        index = m_Children.size();
    m_Children.insert(m_Children.begin() + std::ptrdiff_t(index), child);
}

void CBaseObject::ForgetChild(CBaseObject* child)
{
    TakeOutOfList(child);
    m_ReorderQueue.erase(std::remove_if(m_ReorderQueue.begin(), m_ReorderQueue.end(),
                                        [child](const ReorderRequest& r)
                                        { return r.object == child || r.sibling == child; }),
                         m_ReorderQueue.end());
}

void CBaseObject::AddChild(CBaseObject* child)
{
    if (!child)
    {
        LogInfo("Child is NULL!");
        return;
    }
    if (child == this)
    {
        LogInfo("You try to add object as his child! %s", m_Name.c_str());
        return;
    }
    if (IsAncestorOrSelf(child))
    {
        LogInfo("You try to add object's ancestor as his child! %s - %s", m_Name.c_str(),
                child->m_Name.c_str());
        return;
    }
    if (IsIterating())
    {
        if (child->m_PendingParent == this)
            return;
        child->DetachFromKeepers();
        m_PendingChildren.push_back(child);
        child->m_PendingParent = this;
        return;
    }
    child->DetachFromKeepers();
    if (child->m_Parent)
    {
        LogInfo("Object - %s was already added to parent %s!'", child->m_Name.c_str(),
                child->m_Parent->m_Name.c_str());
        child->m_Parent->RemoveChild(child);
    }
    m_Children.push_back(child);
    child->m_Parent = this;
    child->m_Transform.parent = &m_Transform;
    child->UpdateTransform();
    child->UpdateLayout();
    OnChildAdded(child);
    child->OnAddedToParent();
    // The hooks may have moved or destroyed the child.
    int index = IndexOfChild(child);
    if (m_SortMode == 1 && index >= 0)
    {
        if (m_HighestChildLayer < child->m_Layer)
            m_HighestChildLayer = child->m_Layer;
        InsertSorted(std::size_t(index));
    }
}

void CBaseObject::RemoveChild(CBaseObject* child)
{
    if (!child)
        return;
    if (child->m_PendingParent == this)
    {
        EraseValue(m_PendingChildren, child);
        child->m_PendingParent = nullptr;
        return;
    }
    if (IndexOfChild(child) < 0)
        return;
    child->m_Parent = nullptr;
    child->m_Transform.parent = nullptr;
    child->UpdateTransform();
    ForgetChild(child);
}

void CBaseObject::RemoveAllChilds()
{
    m_ReorderQueue.erase(std::remove_if(m_ReorderQueue.begin(), m_ReorderQueue.end(),
                                        [](const ReorderRequest& r) { return r.kind < 4; }),
                         m_ReorderQueue.end());
    if (IsIterating() || m_Busy > 0)
    {
        // The walk may still stand inside one of them: they leave the tree now
        // and are deleted once the walk is over.
        for (CBaseObject*& child : m_Children)
        {
            if (!child)
                continue;
            child->m_Parent = nullptr;
            child->m_Transform.parent = nullptr;
            child->m_Dead = true;
            child->m_DeletionOwner = this;
            m_DetachedForDeletion.push_back(child);
            child = nullptr;
        }
        if (!IsIterating())
            m_Children.clear();
        return;
    }
    std::vector<CBaseObject*> children;
    children.swap(m_Children);
    for (CBaseObject* child : children)
    {
        child->m_Parent = nullptr;
        child->m_Transform.parent = nullptr;
        delete child;
    }
}

CBaseObject* CBaseObject::GetChild(const std::string& name, const bool& recursive)
{
    for (std::size_t i = 0; i < m_Children.size(); ++i)
    {
        CBaseObject* child = m_Children[i];
        if (!child)
            continue;
        if (child->m_Name == name)
            return child;
        if (recursive)
            if (CBaseObject* found = child->GetChild(name, true))
                return found;
    }
    for (CBaseObject* child : m_PendingChildren)
    {
        if (child->m_Name == name)
            return child;
        if (recursive)
            if (CBaseObject* found = child->GetChild(name, true))
                return found;
    }
    return nullptr;
}

void CBaseObject::Destroy()
{
    m_Dead = true;
    if (m_Parent || m_PendingParent || m_DeletionOwner || m_Orphaned)
        return;
    if (m_Busy > 0 || IsIterating())
    {
        // Overrides may still run on after the walk that asked for this.
        m_Orphaned = true;
        s_DestroyedOrphans.push_back(this);
        return;
    }
    delete this;
}

void CBaseObject::DeleteDeadChildren()
{
    if (IsIterating())
        return;
    std::vector<CBaseObject*> dead;
    for (CBaseObject* child : m_Children)
        if (child && child->m_Dead)
            dead.push_back(child);
    if (dead.empty())
        return;
    m_Children.erase(std::remove_if(m_Children.begin(), m_Children.end(),
                                    [](const CBaseObject* c) { return !c || c->m_Dead; }),
                     m_Children.end());
    for (CBaseObject* child : dead)
    {
        child->m_Parent = nullptr;
        child->m_Transform.parent = nullptr;
        ForgetChild(child);
        delete child;
    }
}

void CBaseObject::BringForward()
{
    if (m_Parent)
        m_Parent->MoveChildToFront(this);
    else
        m_ReorderQueue.push_back({4, this, nullptr});
}

void CBaseObject::BringBackward()
{
    if (m_Parent)
        m_Parent->MoveChildToBack(this);
    else
        m_ReorderQueue.push_back({5, this, nullptr});
}

void CBaseObject::BringBefore(CBaseObject* sibling)
{
    if (m_Parent)
        m_Parent->MoveChildBefore(this, sibling);
    else
        m_ReorderQueue.push_back({6, this, sibling});
}

void CBaseObject::BringAfter(CBaseObject* sibling)
{
    if (m_Parent)
        m_Parent->MoveChildAfter(this, sibling);
    else
        m_ReorderQueue.push_back({7, this, sibling});
}

void CBaseObject::MoveChildToFront(CBaseObject* child)
{
    if (IsIterating())
    {
        m_ReorderQueue.push_back({0, child, nullptr});
        return;
    }
    if (IndexOfChild(child) < 0)
        return;
    if (m_SortMode == 0)
    {
        TakeOutOfList(child);
        m_Children.push_back(child);
    }
    else if (m_SortMode == 1)
    {
        child->SetLayer(m_HighestChildLayer + 1);
    }
}

void CBaseObject::MoveChildToBack(CBaseObject* child)
{
    if (IsIterating())
    {
        m_ReorderQueue.push_back({1, child, nullptr});
        return;
    }
    if (IndexOfChild(child) < 0)
        return;
    if (m_SortMode == 0)
    {
        TakeOutOfList(child);
        InsertChildAt(child, 0);
    }
    else if (m_SortMode == 1)
    {
        child->SetLayer(0);
    }
}

void CBaseObject::MoveChildBefore(CBaseObject* child, CBaseObject* sibling)
{
    if (IsIterating())
    {
        m_ReorderQueue.push_back({2, child, sibling});
        return;
    }
    if (child == sibling || IndexOfChild(child) < 0 || IndexOfChild(sibling) < 0)
        return;
    if (m_SortMode == 0)
    {
        TakeOutOfList(child);
        InsertChildAt(child, std::size_t(IndexOfChild(sibling)) + 1);
    }
    else if (m_SortMode == 1)
    {
        child->SetLayer(sibling->m_Layer - 1);
    }
}

void CBaseObject::MoveChildAfter(CBaseObject* child, CBaseObject* sibling)
{
    if (IsIterating())
    {
        m_ReorderQueue.push_back({3, child, sibling});
        return;
    }
    if (child == sibling || IndexOfChild(child) < 0 || IndexOfChild(sibling) < 0)
        return;
    if (m_SortMode == 0)
    {
        TakeOutOfList(child);
        InsertChildAt(child, std::size_t(IndexOfChild(sibling)));
    }
    else if (m_SortMode == 1)
    {
        child->SetLayer(sibling->m_Layer + 1);
    }
}

void CBaseObject::ApplyReorderQueue()
{
    std::vector<ReorderRequest> queue;
    queue.swap(m_ReorderQueue);
    for (const ReorderRequest& request : queue)
    {
        switch (request.kind)
        {
        case 0:
            MoveChildToFront(request.object);
            break;
        case 1:
            MoveChildToBack(request.object);
            break;
        case 2:
            MoveChildBefore(request.object, request.sibling);
            break;
        case 3:
            MoveChildAfter(request.object, request.sibling);
            break;
        case 4:
            if (m_Parent)
                m_Parent->MoveChildToFront(this);
            break;
        case 5:
            if (m_Parent)
                m_Parent->MoveChildToBack(this);
            break;
        case 6:
            if (m_Parent)
                BringBefore(request.sibling);
            break;
        case 7:
            if (m_Parent)
                BringAfter(request.sibling);
            break;
        default:
            break;
        }
    }
}

void CBaseObject::UpdateTransform()
{
    if (m_Parent)
        m_WorldTransformCache = m_Parent->GetWorldTransform();
    else
        m_WorldTransformCache = Transform();
    for (std::size_t i = 0; i < m_Children.size(); ++i)
    {
        CBaseObject* child = m_Children[i];
        if (!child)
            continue;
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
    UpdateTransform();
    if (m_Parent)
    {
        Vector parentSize = m_Parent->m_Size;
        if (parentSize.x == 0.0f && parentSize.y == 0.0f)
            parentSize = GetEngineScreenSize();
        float hw = parentSize.x / 2;
        float hh = parentSize.y / 2;
        float x = m_TransformAsSet.position.x;
        float y = m_TransformAsSet.position.y;
        static const float kAnchorX[9] = {-1, 0, 1, -1, 0, 1, -1, 0, 1};
        static const float kAnchorY[9] = {-1, -1, -1, 0, 0, 0, 1, 1, 1};
        if (m_Anchor >= 0 && m_Anchor < 9)
        {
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

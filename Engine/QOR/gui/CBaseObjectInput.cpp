/*
 * Sends mouse and key input down the tree of gui objects and reports back who took it. An object
 * asks its children through WalkChildrenTopDown, and the return code steers the walk: WALK_HIT
 * makes the direct parent dispatch an event about that child, WALK_HANDLED only stops the search,
 * and other codes let it go on to the next child. Moves keep m_Hovered up to date, and MouseWalk
 * relies on it for presses and releases. A path that calls Enter must end in one Leave, which
 * deletes children detached meanwhile.
 */
#include "QOR/gui/CBaseObject.h"

#include "QOR/core/Geometry.h"
#include "QOR/core/Matrix.h"
#include "QOR/gui/EngineAccess.h"

#include <algorithm>
#include <functional>

namespace QOR
{
// The corners go through the world transform, so a rotated or scaled object is tested in its real
// shape. They must stay in order round the edge: a size of 100 by 50 gives (0,0), (100,0),
// (100,50), (0,50) before the transform.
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

void CBaseObject::ClearHover()
{
    // Cleared before the event, so a handler that comes back into this object finds no hover left
    // to end.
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
            // The first move inside only starts the hover and lets the walk go on to objects
            // below; the next move inside returns WALK_HIT.
            return Leave(WALK_NOT_HANDLED);
        }
        if (m_Hovered)
        {
            ClearHover();
            return Leave(WALK_HIT);
        }
    }
    CBaseObject* hit = nullptr;
    int result = WalkChildrenTopDown([](CBaseObject* child) { return child->OnMouseMove(); }, hit);
    if (hit)
    {
        DispatchEvent(Event(EVENT_CHILD_MOUSE_MOVE, 0), hit);
        result = WALK_HANDLED;
    }
    return Leave(result);
}

// Asks the children from the topmost down until one takes the input: a hit
// is handed back in hit, a handled input ends the walk as handled.
int CBaseObject::WalkChildrenTopDown(const std::function<int(CBaseObject*)>& ask, CBaseObject*& hit)
{
    BeginWalk();
    int result = WALK_NOT_HANDLED;
    hit = nullptr;
    // The size is read once. This works because removals during a walk only null their slot and
    // additions wait in m_PendingChildren, so no index shifts.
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
    // Releases leave the counter alone. It is raised after the inactive return above, so each
    // raise meets its decrement at the end, and only the outermost press clears the list.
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
                // WALK_HIT makes the parent dispatch EVENT_MOUSE_DOWN about this object as well;
                // the click below returns WALK_HANDLED, so the parent adds no event of its own.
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

// The object takes no key for itself. Only an override that returns WALK_HIT starts an event, sent
// by its direct parent; further up the result is WALK_HANDLED.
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

} // namespace QOR

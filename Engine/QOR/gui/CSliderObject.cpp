/*
 * Keeps a knob's position, a fill image and a value in step, and reports changes to the parent.
 * The value isn't stored: it is worked out from the knob's x, so whatever moves the knob changes
 * it. Mouse input and SetValue both move the knob and then call UpdateFill, which cuts the fill
 * and sends the event. BindChildren has to run once the children exist, as the other methods work
 * through the pointers it finds.
 */
#include "QOR/gui/CSliderObject.h"

#include "QOR/core/Log.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/EngineAccess.h"

#include <algorithm>

namespace QOR
{
CSliderObject::CSliderObject(const std::string& name) : CBaseObject(name) {}

// The bound children are ordinary children: the base destructor deletes them.
CSliderObject::~CSliderObject() = default;

void CSliderObject::LoadXmlAttributes(pugi::xml_node node)
{
    m_Static = node.attribute("static").as_bool(false);
}

void CSliderObject::OnChildrenLoaded()
{
    BindChildren(m_Static);
}

// Finds the children by name, so they must exist by now. A "fill" that is not a CGraphicsObject
// counts as missing.
void CSliderObject::BindChildren(bool isStatic)
{
    m_Static = isStatic;
    m_Knob = GetChild("button");
    m_Track = GetChild("back");
    m_Fill = dynamic_cast<CGraphicsObject*>(GetChild("fill"));
    if (!m_Track)
        LogInfo("No 'back' object in slider: %s", m_Name.c_str());
    if (!m_Fill)
        LogInfo("No 'fill' object in slider: %s", m_Name.c_str());
    // A static slider shows its value through the fill alone.
    if (!m_Knob && !m_Static)
        LogInfo("No 'button' object in slider: %s", m_Name.c_str());
}

// The knob's x is measured from the slider's centre. With a width of 200, x = -100 gives 0, x = 0
// gives 0.5 and x = 50 gives 0.75.
float CSliderObject::GetValue() const
{
    float w = m_Size.x;
    if (!m_Knob || w == 0.0f)
        return 0.0f;
    return (w * 0.5f + m_Knob->GetPosition().x) / w;
}

// The inverse of GetValue: 0.75 on a width of 200 puts the knob at 150 - 100 = 50. The value is
// not clamped here. A static slider only cuts its fill and sends no event.
void CSliderObject::SetValue(float value)
{
    if (m_Static)
    {
        if (m_Fill)
            m_Fill->SetUVFraction(value, 1.0f);
        return;
    }
    if (!m_Knob)
        return;
    float w = m_Size.x;
    Vector at = m_Knob->GetPosition();
    m_Knob->SetPositionF(w * value - w * 0.5f, at.y, at.z);
    UpdateFill();
}

// Sends the event on every call, changed value or not, so a parent that answers it with SetValue
// on the same interactive slider comes straight back here.
void CSliderObject::UpdateFill()
{
    float value = GetValue();
    if (m_Fill)
        m_Fill->SetUVFraction(value, 1.0f);
    PassEventToParent(Event(EVENT_SLIDER_VALUE, reinterpret_cast<intptr_t>(&value)), this);
}

// Callers check m_Knob first. On a width of 200, x = 130 is held at 100.
void CSliderObject::PlaceKnob(float x)
{
    float half = m_Size.x * 0.5f;
    m_KnobOffset = std::clamp(x, -half, half);
    Vector at = m_Knob->GetPosition();
    m_Knob->SetPositionF(m_KnobOffset, at.y, at.z);
}

// Dragging the knob starts here, from the press event its child "button" sends up. Other presses
// pass on to the parent; events of other types end here.
void CSliderObject::DispatchEvent(Event event, CBaseObject* sender)
{
    if (event.type != EVENT_MOUSE_DOWN)
        return;
    if (sender && sender->GetName() == "button")
        m_Dragging = true;
    else
        PassEventToParent(event, sender);
}

int CSliderObject::OnMouseDown(int button)
{
    if (Active() && !m_Static && m_Track && m_Knob)
    {
        Vector mouse = GetEngineMousePosition();
        // A press on the track moves the knob there and starts a drag at once, without going on to
        // the base handler.
        if (m_Track->IsContains(mouse))
        {
            m_Dragging = true;
            // Not divided by the scale: the first move of a drag corrects it.
            PlaceKnob(mouse.x - GetWorldTransform().position.x);
            UpdateFill();
            return WALK_HIT;
        }
    }
    return CBaseObject::OnMouseDown(button);
}

int CSliderObject::OnMouseMove()
{
    if (m_Static)
        return WALK_NOT_HANDLED;
    int result = CBaseObject::OnMouseMove();
    if (result != WALK_NOT_HANDLED)
        return result;
    if (!m_Dragging || !m_Knob)
        return WALK_NOT_HANDLED;
    // Set by any move during a drag, so that the release knows it ends a drag and not a plain
    // click.
    m_Dragged = true;
    Transform world = GetWorldTransform();
    if (world.scale.x == 0.0f)
        return WALK_NOT_HANDLED;
    // Mouse distance is in screen units and the knob's in the slider's own: 100 away at scale 2 is
    // x = 50.
    PlaceKnob((GetEngineMousePosition().x - world.position.x) / world.scale.x);
    UpdateFill();
    return WALK_NOT_HANDLED;
}

int CSliderObject::OnMouseUp(int button)
{
    if (m_Static)
        return CBaseObject::OnMouseUp(button);
    // Cleared before the activity check, so a slider hidden or disabled in mid-drag does not go on
    // dragging when it comes back.
    m_Dragging = false;
    int result = CBaseObject::OnMouseUp(button);
    if (!Active())
    {
        m_Dragged = false;
        return result;
    }
    if (m_Dragged)
    {
        m_Dragged = false;
        PassEventToParent(Event("drag_complete", 0), this);
    }
    else if (m_Track && m_Track->IsContains(GetEngineMousePosition()))
    {
        PassEventToParent(Event("drag_complete", 0), this);
    }
    return result;
}
} // namespace QOR

#pragma once
#include "QOR/gui/CBaseObject.h"

namespace QOR
{
class CGraphicsObject;

// The slider ("slider"): a track "back", a knob "button" and a fill image
// "fill", all children from the layout (not owned apart from that). The value,
// 0 to 1, is read from the knob's x. An interactive slider follows presses on
// the track and drags of the knob; a static one only shows SetValue by cutting
// its fill. Missing children are reported when bound; what needs them is then
// skipped. A hidden or disabled slider takes no input.
class CSliderObject : public CBaseObject
{
public:
    explicit CSliderObject(const std::string& name);
    ~CSliderObject() override;

    void DispatchEvent(Event event, CBaseObject* sender) override;
    int OnMouseMove() override;
    int OnMouseDown(int button) override;
    int OnMouseUp(int button) override;
    void LoadXmlAttributes(pugi::xml_node node) override;
    void OnChildrenLoaded() override;

    void BindChildren(bool isStatic);
    void SetValue(float value);
    // Cuts the fill to the knob's value and sends it to the parent (kind 10,
    // data a pointer to the float, valid during the parent's handling only).
    void UpdateFill();
    // 0 without a knob or with a width of 0.
    float GetValue() const;

    bool IsStatic() const { return m_Static; }
    bool IsDragging() const { return m_Dragging; }
    CBaseObject* GetKnob() const { return m_Knob; }
    CBaseObject* GetTrack() const { return m_Track; }
    CGraphicsObject* GetFill() const { return m_Fill; }

private:
    // The knob at x in the slider's own units, clamped to the track's ends.
    void PlaceKnob(float x);
    bool Active() const { return m_Visible && !m_Disabled; }

    bool m_Dragging = false;
    bool m_Dragged = false;
    bool m_Static = false;
    CBaseObject* m_Knob = nullptr;
    CBaseObject* m_Track = nullptr;
    CGraphicsObject* m_Fill = nullptr;
    float m_KnobOffset = 0.0f;
};
} // namespace QOR

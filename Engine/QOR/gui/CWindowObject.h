#pragma once
#include "QOR/gui/CBaseObject.h"

namespace QOR
{
// The base of every dialog window. Opens by scaling from its current scale to
// 1 and fading in within 0.15 s, closes by scaling to 1.2 and fading out; a
// modal window stops unhandled mouse input and the update walk at itself.
//
// Lifetime: with destroy-on-hide set (the default) the window destroys itself
// when its hide tween ends; a parentless window is deleted at once then. Its
// tweens die with it, and Show and Hide each cancel the other's tweens.
class CWindowObject : public CBaseObject
{
public:
    explicit CWindowObject(const std::string& name);
    ~CWindowObject() override;

    int OnMouseMove() override;
    int OnMouseDown(int button) override;
    int OnMouseUp(int button) override;
    int Update() override;
    int Draw() override;
    void LoadXmlAttributes(pugi::xml_node node) override;

    virtual void Init() {}
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnShown() {}
    virtual void OnHidden() {}
    virtual bool IsDestroyOnHide() { return m_DestroyOnHide; }
    virtual void SetDestroyOnHide(bool destroy) { m_DestroyOnHide = destroy; }

    void Show();
    // A second Hide, while hiding or once hidden, does nothing.
    void Hide();

    bool IsModal() const { return m_Modal; }
    void SetModal(bool modal) { m_Modal = modal; }
    bool IsDarker() const { return m_Darker; }
    void SetDarker(bool darker) { m_Darker = darker; }
    float GetDarkeningAlpha() const { return m_DarkeningAlpha; }

    enum State
    {
        STATE_IDLE,
        STATE_SHOWING,
        STATE_SHOWN,
        STATE_HIDING,
        STATE_HIDDEN,
    };
    State GetState() const { return m_State; }

private:
    static void ShowTweenEnded(void* window);
    static void HideTweenEnded(void* window);
    // An invisible or disabled window blocks nothing.
    int Block(int result) const
    {
        if (result != WALK_NOT_HANDLED)
            return result;
        if (!IsVisible() || IsDisabled())
            return WALK_INACTIVE;
        return m_Modal ? WALK_HIT : result;
    }
    void CancelTweens();

    bool m_DestroyOnHide = true;
    bool m_Modal = false;
    bool m_Darker = false;
    float m_DarkeningAlpha = 0.0f;
    State m_State = STATE_IDLE;
    int m_ScaleTween = -1;
    int m_AlphaTween = -1;
    int m_DarkTween = -1;
};
} // namespace QOR

#pragma once
#include "QOR/gui/CBaseObject.h"

#include <string>
#include <utility>

namespace QOR
{
class CGraphicsObject;

// The push button ("button"): four state sprites made from one "texture"
// (atlas base name or folder), a click sound, a sound for clicks while
// disabled and a plain callback. The sprites are owned children; a second
// texture set-up replaces them. A hidden button takes no input.
class CButtonObject : public CBaseObject
{
public:
    enum State
    {
        STATE_NONE = 0, // no sprites yet
        STATE_NORMAL = 1,
        STATE_OVER = 2,
        STATE_CLICKED = 3,
        STATE_DISABLED = 4,
    };
    // Called after a click with the stored target and the button. The button
    // may destroy itself (or be destroyed) inside; it is deleted later.
    using Callback = void (*)(CBaseObject* target, CButtonObject* button);

    explicit CButtonObject(const std::string& name);
    ~CButtonObject() override;

    int OnMouseMove() override;
    int OnMouseDown(int button) override;
    int OnMouseUp(int button) override;
    // Takes no pending children and walks none: the button only shows sprites.
    int Update() override { return WALK_NOT_HANDLED; }
    void LoadXmlAttributes(pugi::xml_node node) override;
    void OnDisabledChanged() override;

    virtual void SetAtlasTextures(const std::string& baseName);
    // folder ends with "/".
    virtual void SetFolderTextures(const std::string& folder);
    virtual std::pair<CBaseObject*, Callback> GetCallback() const { return {m_CallbackTarget, m_Callback}; }
    virtual void SetCallback(CBaseObject* target, Callback callback);

    // Nothing before the sprites exist or when equal to the present state.
    void SetState(int state);
    int GetState() const { return m_State; }
    void SetOnlyText(bool onlyText);
    bool IsOnlyText() const { return m_OnlyText; }
    void SetClickSound(const std::string& name) { m_ClickSound = name; }
    const std::string& GetClickSound() const { return m_ClickSound; }
    void SetDisabledSound(const std::string& name) { m_DisabledSound = name; }
    const std::string& GetDisabledSound() const { return m_DisabledSound; }
    CGraphicsObject* GetCurrentSprite() const { return m_Current; }

private:
    void MakeSprites(const std::string (&textures)[4]);

    CBaseObject* m_CallbackTarget = nullptr;
    Callback m_Callback = nullptr;
    CGraphicsObject* m_Normal = nullptr;
    CGraphicsObject* m_Over = nullptr;
    CGraphicsObject* m_Clicked = nullptr;
    CGraphicsObject* m_DisabledSprite = nullptr;
    CGraphicsObject* m_Current = nullptr;
    std::string m_ClickSound = "button_click";
    std::string m_DisabledSound = "button_disabled_click";
    int m_State = STATE_NONE;
    bool m_OnlyText = false;
};
} // namespace QOR

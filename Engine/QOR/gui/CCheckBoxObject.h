#pragma once
#include "QOR/gui/CBaseObject.h"

#include <string>

namespace QOR
{
class CGraphicsObject;

// The check box ("checkbox"): toggles on a release over it and tells its
// parent which way it went. Five state sprites are owned children; a second
// texture set-up replaces them. A hidden check box takes no input.
class CCheckBoxObject : public CBaseObject
{
public:
    enum State
    {
        STATE_NONE = 0, // no sprites yet
        STATE_NORMAL = 1,
        STATE_OVER = 2,
        STATE_CLICKED = 3,
        STATE_CLICKED_OVER = 4,
        STATE_DISABLED = 5,
    };

    explicit CCheckBoxObject(const std::string& name);
    ~CCheckBoxObject() override;

    int OnMouseMove() override;
    int OnMouseDown(int button) override;
    int OnMouseUp(int button) override;
    void LoadXmlAttributes(pugi::xml_node node) override;
    void OnDisabledChanged() override;

    virtual void SetAtlasTextures(const std::string& baseName);
    // folder ends with "/".
    virtual void SetFolderTextures(const std::string& folder);

    // Nothing before the sprites exist or when equal to the present state.
    void SetState(int state);
    int GetState() const { return m_State; }
    // Sends no event.
    void SetChecked(bool checked);
    bool IsChecked() const { return m_State == STATE_CLICKED || m_State == STATE_CLICKED_OVER; }
    CGraphicsObject* GetCurrentSprite() const { return m_Current; }

private:
    void MakeSprites(const std::string (&textures)[5]);

    CGraphicsObject* m_Normal = nullptr;
    CGraphicsObject* m_Over = nullptr;
    CGraphicsObject* m_Clicked = nullptr;
    CGraphicsObject* m_ClickedOver = nullptr;
    CGraphicsObject* m_DisabledSprite = nullptr;
    CGraphicsObject* m_Current = nullptr;
    int m_State = STATE_NONE;
};
} // namespace QOR

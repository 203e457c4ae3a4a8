#pragma once
#include "common/CGameWindow.h"

#include <string>

namespace QOR
{
class CInputTextObject;
}

namespace game
{
// Asks for a name and creates a profile with it, or renames the current one
// (edit mode). Opened for a title action ("go_to_map", "start_time_throw",
// "show_option"), it sends that action to the title once a profile was
// created, after its hide animation; a rename or a close sends nothing.
class CAddPlayerWindow : public CGameWindow
{
public:
    explicit CAddPlayerWindow(const std::string& name) : CGameWindow(name) {}
    ~CAddPlayerWindow() override;

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    void OnShow() override;
    void OnHidden() override;
    virtual void Init(const std::string& pendingMessage);
    // After Show: the current profile's name in the box, the caret after it.
    void SetEditMode();

    bool IsEditMode() const { return m_EditMode; }
    bool IsCreated() const { return m_Created; }

private:
    void Create();
    void OpenMessage(const char* name, const char* titleKey, const char* textKey);

    QOR::CInputTextObject* m_Input = nullptr;
    bool m_EditMode = false;
    std::string m_PendingMessage;
    bool m_Created = false;
};
} // namespace game

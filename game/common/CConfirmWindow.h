#pragma once
#include "common/CGameWindow.h"

#include <string>

namespace game
{
// The game's question and message box. The answer goes to the window's
// parent at the click, before the hide animation: EVENT_CONFIRM for "yes"
// or "ok", the named message "no_confirm" for "no" or "close", each with the
// box as sender, whose object name tells the owner which question it was.
class CConfirmWindow : public CGameWindow
{
public:
    enum Mode
    {
        MODE_QUESTION = 0, // "yes" and "no"
        MODE_MESSAGE = 1,  // "ok"
    };

    explicit CConfirmWindow(const std::string& name) : CGameWindow(name) {}

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    void Init() override;
    // Without "background" the layout's own texts and buttons stay; without
    // "title" or "text" the buttons stay as loaded.
    void SetContent(int mode, const std::wstring& title, const std::wstring& text);
};
} // namespace game

/*
 * Loads the credits layout and hides the window on a click from "close", ignoring other events.
 */
#include "common/CCreditsWindow.h"

namespace game
{
void CCreditsWindow::Init()
{
    LoadLayout("xml/screens/common/window_credits.xml");
}

void CCreditsWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (event.type == QOR::EVENT_CLICK && sender && sender->GetName() == "close")
        Hide();
}
} // namespace game

/*
 * Stores the clicked game mode in the current profile, hides, and sends "go_to_map" to the title
 * from OnHidden. The m_Chosen flag links these two steps.
 */
#include "title/CChooseGameModeWindow.h"

#include "title/CSceneTitle.h"

#include "QOR/engine/CGameEngine.h"
#include "quiltoras/CQuiltorasPlayer.h"

namespace game
{
void CChooseGameModeWindow::Init()
{
    LoadLayout("xml/screens/title/window_choose_game_mode.xml");
}

void CChooseGameModeWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    // Once a mode is chosen, further clicks during the hide animation cannot change it.
    if (event.type != QOR::EVENT_CLICK || !sender || m_Chosen)
        return;
    const std::string& name = sender->GetName();
    if (name != "normal_btn" && name != "relaxed_btn")
        return;
    if (quiltoras::CQuiltorasPlayer* player = quiltoras::GetCurrentPlayer())
    {
        player->m_WithoutTime = name == "relaxed_btn";
        // The title's play button reads this flag to skip this window.
        player->m_IsChooseGameMode = true;
        QOR::g_Engine->m_PlayerManager.SaveCurrent();
    }
    m_Chosen = true;
    Hide();
}

void CChooseGameModeWindow::OnHidden()
{
    if (m_Chosen && g_TitleScene)
        g_TitleScene->DispatchEvent(QOR::Event("go_to_map", 0), this);
}
} // namespace game

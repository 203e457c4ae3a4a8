/*
 * Turns button clicks into a stored choice and carries it out later, in two steps. DispatchEvent
 * either records the choice at once or, through Ask, opens a question whose answer comes back to
 * DispatchEvent as a confirm event; it then calls Hide. OnHidden reads the stored choice and tells
 * the level scene what to do. Options and help open as children and leave the choice alone.
 */
#include "quiltoras/CPauseWindow.h"

#include "QOR/core/Log.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CLabelObject.h"
#include "common/CConfirmWindow.h"
#include "common/CHelpWindow.h"
#include "common/COptionsWindow.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "quiltoras/CTape.h"

namespace quiltoras
{
namespace
{
const char* const kLayoutFile = "xml/screens/quiltora/window_pause.xml";
} // namespace

CPauseWindow::CPauseWindow(const std::string& name) : game::CGameWindow(name) {}

CPauseWindow::~CPauseWindow() = default;

void CPauseWindow::Init()
{
    LoadLayout(kLayoutFile);
    // A missing button is only logged, so the lookup of menu_button below must still cope with
    // null.
    for (const char* name : {"return_button", "menu_button", "option_button", "help_button", "retry_button"})
        if (!GetChild(name))
            QOR::LogInfo("Pause window has no %s", name);
    CSceneQuiltoraGame* scene = g_LevelScene;
    QOR::CBaseObject* menu = GetChild("menu_button");
    auto* label = menu ? dynamic_cast<QOR::CLabelObject*>(menu->GetChild("label")) : nullptr;
    // In the time throw the label keeps its text from the layout; otherwise the "pause_map_button"
    // string replaces it, since leaving then leads to the map and not to the title.
    if (label && scene && !scene->IsTimeThrow() && QOR::g_Engine)
        label->SetText(QOR::g_Engine->m_StringTable.GetString("pause_map_button"));
}

// The name doubles as the key of the answer: DispatchEvent recognises the box's confirm event by
// its sender's name, so both places must use the same strings. The title and text are keys of the
// string table.
void CPauseWindow::Ask(const std::string& name, const char* title, const char* text)
{
    auto* box = new game::CConfirmWindow(name);
    box->Init();
    if (QOR::g_Engine)
        box->SetContent(game::CConfirmWindow::MODE_QUESTION, QOR::g_Engine->m_StringTable.GetString(title),
                        QOR::g_Engine->m_StringTable.GetString(text));
    AddChild(box);
    box->Show();
}

void CPauseWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!sender || !scene)
        return;
    const std::string& name = sender->GetName();
    if (event.type == QOR::EVENT_CLICK)
    {
        if (name == "return_button")
        {
            m_Choice = CHOICE_RETURN;
            Hide();
        }
        else if (name == "menu_button")
        {
            if (scene->IsTimeThrow())
                Ask("GoToMenuConfirm", "confirm_go_to_menu_title", "confirm_go_to_menu_description");
            else
                Ask("GoToMenuConfirm", "confirm_return_to_map_title", "confirm_return_to_map_description");
        }
        else if (name == "option_button")
        {
            auto* options = new game::COptionsWindow("optionsWindow");
            options->Init(game::COptionsWindow::SOURCE_LEVEL);
            AddChild(options);
            options->Show();
        }
        else if (name == "help_button")
        {
            auto* help = new game::CHelpWindow("HelpWindow");
            help->Init();
            help->Show();
            AddChild(help);
        }
        else if (name == "retry_button")
        {
            Ask("RestartConfirm", "confirm_restart_level_title", "confirm_restart_level_description");
        }
        return;
    }
    // A "no" comes as the named message "no_confirm": the window stays open.
    if (event.type != QOR::EVENT_CONFIRM)
        return;
    if (name == "GoToMenuConfirm")
    {
        // The choice must be set before Hide, because OnHidden has nothing else to go by.
        m_Choice = CHOICE_LEAVE;
        Hide();
    }
    else if (name == "RestartConfirm")
    {
        m_Choice = scene->IsTimeThrow() ? CHOICE_RESTART_RUN : CHOICE_RESTART_LEVEL;
        if (scene->GetTape())
            scene->GetTape()->SetMenuEnabled(false);
        Hide();
    }
}

void CPauseWindow::OnHidden()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene)
        return;
    switch (m_Choice)
    {
    case CHOICE_RETURN:
        scene->StartPlay(false);
        break;
    case CHOICE_LEAVE:
        scene->FadeOut(scene->IsTimeThrow() ? &CSceneQuiltoraGame::OnGoToTitle
                                            : &CSceneQuiltoraGame::OnGoToMap);
        break;
    case CHOICE_RESTART_LEVEL:
        scene->FadeOut(&CSceneQuiltoraGame::OnRestartLevel);
        break;
    case CHOICE_RESTART_RUN:
        scene->FadeOut(&CSceneQuiltoraGame::OnRestartTimeThrow);
        break;
    // Hidden without a choice: the scene is told nothing.
    default:
        break;
    }
}
} // namespace quiltoras

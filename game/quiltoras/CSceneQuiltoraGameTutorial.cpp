// The tutorial in the level scene: opening the right one, the goals the
// patches, the tape and the scene report, and the cancel with its question.
#include "QOR/core/Log.h"
#include "QOR/engine/CGameEngine.h"
#include "common/CConfirmWindow.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "quiltoras/CTutorialWindow.h"

namespace quiltoras
{
namespace
{
// The two files that describe one tutorial: its windows and the goals that move it on.
struct TutorialFiles
{
    const char* windows;
    const char* goals;
};

// The position in this table is the kind given to OpenTutorialWindow: the start window passes 0
// and 1, the time throw 2.
const TutorialFiles kTutorials[] = {
    {"xml/screens/tutorial/tutorial_windows.xml", "xml/screens/tutorial/tutorial_goals.xml"},
    {"xml/screens/tutorial/rotate_level_tutorial_windows.xml",
     "xml/screens/tutorial/rotate_level_tutorial_goals.xml"},
    {"xml/screens/tutorial/time_throw_tutorial_windows.xml",
     "xml/screens/tutorial/time_throw_tutorial_goals.xml"},
};
} // namespace

void CSceneQuiltoraGame::OpenTutorialWindow(int kind)
{
    // An unknown kind starts play, so the level does not stay waiting for a tutorial that will not
    // come.
    if (kind < 0 || kind >= int(std::size(kTutorials)))
    {
        StartPlay(true);
        return;
    }
    QOR::CBaseObject* container = m_TutorialContainer ? m_TutorialContainer : this;
    auto* window = new CTutorialWindow("TutorialWindow");
    m_TutorialShown = true;
    if (!window->Init(kTutorials[kind].windows, kTutorials[kind].goals))
    {
        // Steps that cannot be shown: play as if there were no tutorial.
        QOR::LogInfo("Tutorial %d is not shown", kind);
        // The window has no parent yet at this point, so it is deleted directly.
        delete window;
        m_TutorialShown = false;
        StartPlay(true);
        return;
    }
    container->AddChild(window);
    window->Show();
}

// Looks in the same container and under the same name that OpenTutorialWindow uses; the two must
// be changed together. The result is null when no tutorial is open.
CTutorialWindow* CSceneQuiltoraGame::GetTutorialWindow() const
{
    QOR::CBaseObject* container =
        m_TutorialContainer ? m_TutorialContainer : const_cast<CSceneQuiltoraGame*>(this);
    return dynamic_cast<CTutorialWindow*>(container->GetChild("TutorialWindow"));
}

void CSceneQuiltoraGame::OnTutorialGoal(int goal)
{
    CTutorialWindow* window = GetTutorialWindow();
    if (!m_TutorialShown || !window)
        return;
    // A negative goal ends the tutorial. GOAL_NONE is passed on only during play, while other
    // goals get through in any state.
    if (goal < 0)
        window->Finish();
    else if (goal != GOAL_NONE || m_State == SCENE_PLAYING)
        window->OnGoal(goal);
}

void CSceneQuiltoraGame::OnCancelTutorial()
{
    // A second request while the question is open is ignored, so only one such window exists at a
    // time.
    if (GetChild("CancelTutorialConfirm"))
        return;
    QOR::CStringTable& strings = QOR::g_Engine->m_StringTable;
    auto* confirm = new game::CConfirmWindow("CancelTutorialConfirm");
    confirm->Init();
    confirm->SetContent(game::CConfirmWindow::MODE_QUESTION,
                        strings.GetString("confirm_cancel_tutorial_title"),
                        strings.GetString("confirm_cancel_tutorial_description"));
    AddChild(confirm);
    confirm->Show();
}
} // namespace quiltoras

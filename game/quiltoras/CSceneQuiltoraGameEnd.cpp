// Turning the workspace, noticing that every patch has settled, the final
// effect, and the windows and fades that lead out of a level.
#include "QOR/actions/CActionQueue.h"
#include "QOR/actions/CCallbackAction.h"
#include "QOR/actions/CSleepAction.h"
#include "QOR/config/CConfig.h"
#include "QOR/core/Log.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CClip.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/scene/CSceneManager.h"
#include "QOR/tween/CTweenManager.h"
#include "cinematic/CCutScene.h"
#include "quiltoras/CDownPanel.h"
#include "quiltoras/CEndLevelWindow.h"
#include "quiltoras/CPatch.h"
#include "quiltoras/CPauseWindow.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "quiltoras/CStartLevelWindow.h"
#include "quiltoras/CTape.h"
#include "quiltoras/CTrophyWindow.h"
#include "quiltoras/GameMusic.h"

#include <algorithm>
#include <cstdlib>

namespace quiltoras
{
namespace
{
const char* const kEndCutScene = "xml/screens/cinematic/end.xml";

int LevelsCount()
{
    int count = 0;
    if (QOR::g_Engine)
        QOR::g_Engine->m_Config.GetInt(count, "levels_count");
    return count;
}

// An empty list counts as settled.
bool AllSettled(const std::vector<CPatch*>& patches)
{
    for (CPatch* patch : patches)
        if (patch->GetState() != PATCH_SETTLED)
            return false;
    return true;
}
} // namespace

void CSceneQuiltoraGame::RotateLeft()
{
    if (!m_Workspace || m_TurnStep == 0)
        return;
    // Counting down starts from 360 instead of 0, so the angle does not turn negative: with a step
    // of 90, 0 becomes 270 and 90 becomes 0.
    if (m_WorkspaceAngle == 0)
        m_WorkspaceAngle = 360;
    // Leaving SCENE_PLAYING blocks the turn buttons until OnRotateDone gives play back.
    m_State = SCENE_TURNING;
    if (m_Tape)
        m_Tape->SetMenuEnabled(false);
    QOR::g_Engine->m_TweenManager.AddRotateTween(m_Workspace, float(-m_TurnStep), m_TurnTime, 0.0f,
                                                 &CSceneQuiltoraGame::OnRotateDone, this);
    // The angle is the target of the turn and changes at once, while the tween is still running.
    m_WorkspaceAngle -= m_TurnStep;
    QOR::LogInfo("current angle %i", m_WorkspaceAngle);
}

void CSceneQuiltoraGame::RotateRight()
{
    if (!m_Workspace || m_TurnStep == 0)
        return;
    m_WorkspaceAngle += m_TurnStep;
    // The test is for exactly 360, so the step has to divide 360: with 90, 270 becomes 360 and
    // then 0.
    if (m_WorkspaceAngle == 360)
        m_WorkspaceAngle = 0;
    m_State = SCENE_TURNING;
    if (m_Tape)
        m_Tape->SetMenuEnabled(false);
    QOR::g_Engine->m_TweenManager.AddRotateTween(m_Workspace, float(m_TurnStep), m_TurnTime, 0.0f,
                                                 &CSceneQuiltoraGame::OnRotateDone, this);
    QOR::LogInfo("current angle %i", m_WorkspaceAngle);
}

// Resumes play only if the scene is still in the turning state; a tween that ends after the state
// has changed must not set it back to playing.
void CSceneQuiltoraGame::OnRotateDone(void* data)
{
    CSceneQuiltoraGame* scene = static_cast<CSceneQuiltoraGame*>(data);
    // A pause opened during the turn keeps play stopped until it is closed.
    if (scene->m_State != SCENE_TURNING || scene->GetChild("PauseWindow"))
        return;
    scene->StartPlay(false);
}

// Stops the clock alone and marks nothing as complete, so it can be called repeatedly;
// CheckLevelComplete does the step that happens once per level.
void CSceneQuiltoraGame::CheckAllPlaced()
{
    if (AllSettled(m_Patches) && m_DownPanel)
        m_DownPanel->SetClockStopped(true);
}

void CSceneQuiltoraGame::CheckLevelComplete()
{
    // Two place tweens may end together: the level completes once.
    if (m_CompletionChecked || !AllSettled(m_Patches))
        return;
    m_CompletionChecked = true;
    if (m_DownPanel)
        m_DownPanel->SetClockStopped(true);
    // A workspace that stands upright needs no turn back, and then no effect is started from here.
    if (!m_TurnedLevel || m_WorkspaceAngle == 0 || !m_Workspace)
        return;
    // The angle stays as it was, so the panel leaves the effect to the turn's end.
    const int a = m_WorkspaceAngle;
    // Takes the shorter way back to 0: 90 gives -90, 270 gives +90, and 180 gives +180.
    const int d = a < 180 ? -a : 360 - a;
    // The time grows with the number of steps, so the turn back runs at the speed of the player's
    // own turns: 180 with a step of 90 takes two turn times. A step of 0 gives no duration instead
    // of a division by zero.
    const int steps = m_TurnStep != 0 ? std::abs(d / m_TurnStep) : 0;
    QOR::g_Engine->m_TweenManager.AddRotateTween(m_Workspace, float(d), float(steps) * m_TurnTime, 0.0f,
                                                 &CSceneQuiltoraGame::OnCompleteSequence, this);
}

void CSceneQuiltoraGame::OnCompleteSequence(void* data)
{
    static_cast<CSceneQuiltoraGame*>(data)->PlayCompleteEffect();
}

void CSceneQuiltoraGame::PlayCompleteEffect()
{
    // A second call would restart the clips and queue a second end callback.
    if (m_EffectStarted)
        return;
    m_EffectStarted = true;
    QOR::PlayGuiSound("level_complete");
    for (QOR::CClip* clip : m_FinalEffect)
    {
        if (!clip)
            continue;
        clip->SetVisible(true);
        clip->Play(true);
    }
    // The queue waits for the length of the first clip and then calls OnLevelCompleteEffectDone.
    // Without that clip the wait is 0, so the level can still end.
    QOR::CActionQueue* queue = new QOR::CActionQueue();
    queue->AddAction(new QOR::CSleepAction(m_FinalEffect[0] ? m_FinalEffect[0]->GetDuration() : 0.0f));
    queue->AddAction(new QOR::CCallbackAction(
        this, [](void* scene) { static_cast<CSceneQuiltoraGame*>(scene)->OnLevelCompleteEffectDone(); }));
    AddChild(queue);
}

void CSceneQuiltoraGame::OnLevelCompleteEffectDone()
{
    // Set before the state is tested. If the scene has not settled yet, the flag stays behind for
    // IsEffectDone, and FinishLevel is left to whoever settles it.
    m_EffectDone = true;
    if (m_State == SCENE_SETTLED)
        FinishLevel();
}

void CSceneQuiltoraGame::FinishLevel()
{
    // A time throw branches off before the once-only guard, so m_Finished and the stored level
    // result are not touched here.
    if (m_TimeThrow)
    {
        FinishTimeThrowLevel();
        return;
    }
    // The panel's settle and the effect's end may both ask; the result is taken once.
    if (m_Finished)
        return;
    m_Finished = true;
    m_LevelResult.m_LeftHand = m_LeftHand;
    if (CQuiltorasPlayer* player = GetCurrentPlayer())
    {
        const int level = m_LevelResult.m_Level;
        // Has to be asked before SetLevelResult stores the new result. A stored result with no
        // stars means the level was not completed before; a level outside the profile's list does
        // not count as a first completion.
        m_FirstCompletion = level >= 1 && std::size_t(level) < player->m_LevelResults.size() &&
                            player->m_LevelResults[std::size_t(level)].m_Stars == 0;
        player->SetLevelResult(m_LevelResult);
    }
    ShowNextLevelWindow();
}

void CSceneQuiltoraGame::ShowNextLevelWindow()
{
    // This method is its own continuation, so trophies follow one another until ShowNextTrophy
    // returns false, and then the end window opens.
    if (!ShowNextTrophy(this, [this] { ShowNextLevelWindow(); }))
        OpenEndLevelWindow();
}

void CSceneQuiltoraGame::OpenStartLevelWindow()
{
    CStartLevelWindow* window = new CStartLevelWindow("StartLevelWindow");
    window->Init();
    AddChild(window);
    window->Show();
}

void CSceneQuiltoraGame::OpenEndLevelWindow()
{
    CEndLevelWindow* window = new CEndLevelWindow("EndLevelWindow");
    window->Init();
    AddChild(window);
    window->Show();
}

void CSceneQuiltoraGame::OpenPauseWindow()
{
    // Only play is interrupted; a second pause over the first is never opened.
    if (m_State != SCENE_PLAYING || GetChild("PauseWindow"))
        return;
    CPauseWindow* window = new CPauseWindow("PauseWindow");
    window->Init();
    AddChild(window);
    window->Show();
    m_State = SCENE_PAUSED;
    // The hinted index survives this, which lets StartPlay show the same hint when the pause ends.
    StopCurrentHint();
}

void CSceneQuiltoraGame::OnRestartLevel(void* data)
{
    CSceneQuiltoraGame* scene = static_cast<CSceneQuiltoraGame*>(data);
    // The hint is stopped while the patch list is still filled, since Init empties it.
    StopCurrentHint();
    if (scene->m_Tape)
        scene->m_Tape->Clear();
    // Init leaves m_LevelNumber as it is, so the event below loads the same level again.
    scene->Init();
    scene->DispatchEvent(QOR::Event("load_level", reinterpret_cast<intptr_t>(&scene->m_LevelNumber)), scene);
}

void CSceneQuiltoraGame::OnNextLevel(void* data)
{
    CSceneQuiltoraGame* scene = static_cast<CSceneQuiltoraGame*>(data);
    StopCurrentHint();
    if (scene->m_Tape)
        scene->m_Tape->Clear();
    scene->Init();
    // A local is enough for the event, because DispatchEvent copies the number before this
    // function returns.
    int next = scene->m_LevelNumber + 1;
    scene->DispatchEvent(QOR::Event("load_level", reinterpret_cast<intptr_t>(&next)), scene);
}

void CSceneQuiltoraGame::OnGoToMap(void* data)
{
    CSceneQuiltoraGame* scene = static_cast<CSceneQuiltoraGame*>(data);
    // The story's end follows the first completion of the last level only.
    const bool ending = scene->m_Finished && scene->m_FirstCompletion &&
                        scene->m_LevelNumber == LevelsCount() && !scene->m_TimeThrow;
    StopCurrentHint();
    if (scene->m_Tape)
        scene->m_Tape->Clear();
    // Resets m_Finished and m_FirstCompletion, which is why the ending is decided above.
    scene->ClearLevelData();
    if (ending)
        scene->PlayEndCutScene();
    else
        scene->GoToMap();
}

void CSceneQuiltoraGame::PlayEndCutScene()
{
    // The parts of the level are hidden, not removed, so the layout pointers stay valid during the
    // cut-scene.
    for (QOR::CBaseObject* part :
         {m_Workspace, m_CorrectContainer, m_VolumeContainer, m_IncorrectContainer, m_TapeContainer,
          m_FlyContainer, m_DownPanelContainer, m_TutorialContainer, m_FinalEffectContainer})
        if (part)
            part->SetVisible(false);
    m_MusicTrack = 0;
    m_State = SCENE_CUT_SCENE;
    StopGameMusic();
    game::CCutScene* cutScene = new game::CCutScene("end");
    // Leaving for the map hangs on this action, which calls OnEndCinematicDone.
    cutScene->SetFollowUpAction1(new QOR::CCallbackAction(this, &CSceneQuiltoraGame::OnEndCinematicDone));
    cutScene->Load(kEndCutScene);
    AddChild(cutScene);
}

void CSceneQuiltoraGame::OnEndCinematicDone(void* data)
{
    static_cast<CSceneQuiltoraGame*>(data)->GoToMap();
}

void CSceneQuiltoraGame::GoToMap()
{
    // The manager belongs to the engine and not to the scene, so the second call does not touch
    // the scene that was just closed.
    QOR::CSceneManager& scenes = QOR::g_Engine->m_SceneManager;
    scenes.CloseScene("scene_quiltora_game");
    scenes.ShowScene("scene_map");
}

void CSceneQuiltoraGame::OnGoToTitle(void* data)
{
    CSceneQuiltoraGame* scene = static_cast<CSceneQuiltoraGame*>(data);
    StopCurrentHint();
    if (scene->m_Tape)
        scene->m_Tape->Clear();
    scene->ClearLevelData();
    // Unlike the way to the map, the way to the title ends the game music.
    StopGameMusic();
    QOR::CSceneManager& scenes = QOR::g_Engine->m_SceneManager;
    scenes.CloseScene("scene_quiltora_game");
    scenes.ShowScene("scene_title");
}

// Settles the patches that are left and counts them as placed in a row, then takes the normal way
// to completion. Mistakes already made stay in the result.
void CSceneQuiltoraGame::DebugCompleteLevel()
{
    m_DraggedIndex = -1;
    for (CPatch* patch : m_Patches)
    {
        if (patch->GetState() == PATCH_SETTLED)
            continue;
        // The hint ends before the new state is set, and the state is read again afterwards, so a
        // patch that returns to the queue is caught by the next test.
        if (patch->GetState() == PATCH_HINTED)
            patch->StopHint(true);
        if (patch->GetState() == PATCH_QUEUED)
            patch->SetColor(QOR::Color(255, 255, 255, 255));
        patch->SetState(PATCH_SETTLED, true);
        ++m_LevelResult.m_Placed;
        ++m_LevelResult.m_CurrentRun;
        // With a current run of 4, a longest run of 6 and three patches left, the run reaches 7
        // and the longest run becomes 7.
        m_LevelResult.m_LongestRun = std::max(m_LevelResult.m_LongestRun, m_LevelResult.m_CurrentRun);
        if (m_DownPanel)
            m_DownPanel->AddPatchScore();
    }
    m_HintedIndex = -1;
    m_WrongPatches.clear();
    // The queue is emptied too: its patches now live in the workspace.
    if (m_Tape)
    {
        m_Tape->StopSlotHint();
        m_Tape->ReleaseAll();
    }
    if (m_DownPanel)
        m_DownPanel->DebugFillProgress();
    // With the patches settled this passes its test, stops the clock and turns a rotated workspace
    // back.
    CheckLevelComplete();
}
} // namespace quiltoras

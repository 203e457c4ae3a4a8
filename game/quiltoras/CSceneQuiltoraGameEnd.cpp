// Turning the workspace, noticing that every patch has settled, the final
// effect, and the windows and fades that lead out of a level.
#include "QOR/actions/CActionQueue.h"
#include "QOR/actions/CCallbackAction.h"
#include "QOR/actions/CSleepAction.h"
#include "QOR/core/Log.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CClip.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/scene/CSceneManager.h"
#include "QOR/tween/CTweenManager.h"
#include "quiltoras/CDownPanel.h"
#include "quiltoras/CPatch.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "quiltoras/CStartLevelWindow.h"
#include "quiltoras/CTape.h"
#include "quiltoras/GameMusic.h"

#include <cstdlib>

namespace quiltoras
{
namespace
{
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
    if (m_WorkspaceAngle == 0)
        m_WorkspaceAngle = 360;
    m_State = SCENE_TURNING;
    if (m_Tape)
        m_Tape->SetMenuEnabled(false);
    QOR::g_Engine->m_TweenManager.AddRotateTween(m_Workspace, float(-m_TurnStep), m_TurnTime, 0.0f,
                                                 &CSceneQuiltoraGame::OnRotateDone, this);
    m_WorkspaceAngle -= m_TurnStep;
    QOR::LogInfo("current angle %i", m_WorkspaceAngle);
}

void CSceneQuiltoraGame::RotateRight()
{
    if (!m_Workspace || m_TurnStep == 0)
        return;
    m_WorkspaceAngle += m_TurnStep;
    if (m_WorkspaceAngle == 360)
        m_WorkspaceAngle = 0;
    m_State = SCENE_TURNING;
    if (m_Tape)
        m_Tape->SetMenuEnabled(false);
    QOR::g_Engine->m_TweenManager.AddRotateTween(m_Workspace, float(m_TurnStep), m_TurnTime, 0.0f,
                                                 &CSceneQuiltoraGame::OnRotateDone, this);
    QOR::LogInfo("current angle %i", m_WorkspaceAngle);
}

void CSceneQuiltoraGame::OnRotateDone(void* data)
{
    CSceneQuiltoraGame* scene = static_cast<CSceneQuiltoraGame*>(data);
    // A pause opened during the turn keeps play stopped until it is closed.
    if (scene->m_State != SCENE_TURNING || scene->GetChild("PauseWindow"))
        return;
    scene->StartPlay(false);
}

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
    if (!m_TurnedLevel || m_WorkspaceAngle == 0 || !m_Workspace)
        return;
    // The angle stays as it was, so the panel leaves the effect to the turn's end.
    const int a = m_WorkspaceAngle;
    const int d = a < 180 ? -a : 360 - a;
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
    QOR::CActionQueue* queue = new QOR::CActionQueue();
    queue->AddAction(new QOR::CSleepAction(m_FinalEffect[0] ? m_FinalEffect[0]->GetDuration() : 0.0f));
    queue->AddAction(new QOR::CCallbackAction(
        this, [](void* scene) { static_cast<CSceneQuiltoraGame*>(scene)->OnLevelCompleteEffectDone(); }));
    AddChild(queue);
}

void CSceneQuiltoraGame::OnLevelCompleteEffectDone()
{
    m_EffectDone = true;
    if (m_State == SCENE_SETTLED)
        FinishLevel();
}

void CSceneQuiltoraGame::FinishLevel()
{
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
    ShowNextLevelWindow();
}

void CSceneQuiltoraGame::ShowNextLevelWindow()
{
    OpenEndLevelWindow();
}

void CSceneQuiltoraGame::OpenStartLevelWindow()
{
    CStartLevelWindow* window = new CStartLevelWindow("StartLevelWindow");
    window->Init();
    AddChild(window);
    window->Show();
}

void CSceneQuiltoraGame::OpenEndLevelWindow() {}

void CSceneQuiltoraGame::OpenPauseWindow() {}

void CSceneQuiltoraGame::OnRestartLevel(void* data)
{
    CSceneQuiltoraGame* scene = static_cast<CSceneQuiltoraGame*>(data);
    StopCurrentHint();
    if (scene->m_Tape)
        scene->m_Tape->Clear();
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
    int next = scene->m_LevelNumber + 1;
    scene->DispatchEvent(QOR::Event("load_level", reinterpret_cast<intptr_t>(&next)), scene);
}

void CSceneQuiltoraGame::OnGoToMap(void* data)
{
    CSceneQuiltoraGame* scene = static_cast<CSceneQuiltoraGame*>(data);
    StopCurrentHint();
    if (scene->m_Tape)
        scene->m_Tape->Clear();
    scene->ClearLevelData();
    scene->GoToMap();
}

void CSceneQuiltoraGame::GoToMap()
{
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
    StopGameMusic();
    QOR::CSceneManager& scenes = QOR::g_Engine->m_SceneManager;
    scenes.CloseScene("scene_quiltora_game");
    scenes.ShowScene("scene_title");
}

void CSceneQuiltoraGame::DebugCompleteLevel() {}
} // namespace quiltoras

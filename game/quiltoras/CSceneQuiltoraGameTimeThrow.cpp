// The time throw's flow in the level scene: loading a level of the run, its
// end by completion or by time, the windows between levels and at the end.
#include "QOR/core/Log.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/tween/CTweenManager.h"
#include "quiltoras/CDownPanel.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "quiltoras/CTape.h"
#include "quiltoras/CTimeThrowCompleteWindow.h"
#include "quiltoras/CTimeThrowEndWindow.h"
#include "quiltoras/CTimeThrowRecordWindow.h"
#include "quiltoras/CTimeThrowStartWindow.h"
#include "quiltoras/CTrophyWindow.h"
#include "quiltoras/TimeThrowRecords.h"

namespace quiltoras
{
namespace
{
// Index of the time throw's pair of files in the kTutorials table, so it has to change if that
// table is reordered.
const int kTimeThrowTutorial = 2;
} // namespace

void CSceneQuiltoraGame::LoadTimeThrowLevel()
{
    // A new run starts with no score and no record shown yet.
    if (m_TimeThrowManager.m_LevelCounter == 1)
        if (CQuiltorasPlayer* player = GetCurrentPlayer())
        {
            player->m_LastScore = 0;
            player->m_NewRecord = false;
        }
    LoadLevelFiles(m_TimeThrowManager.m_CurrentLevel, true);
}

// Only a score above the record replaces it; an equal one does not. With a record of 500, a score
// of 620 sets the record to 620 and raises m_NewRecord. Storing 620 again changes nothing, and the
// flag stays up until LoadTimeThrowLevel starts a new run.
void CSceneQuiltoraGame::StoreTimeThrowScore()
{
    CQuiltorasPlayer* player = GetCurrentPlayer();
    if (!player)
        return;
    player->m_LastScore = m_TimeThrowManager.GetAllScore();
    if (player->m_LastScore > player->m_TimeThrowRecord)
    {
        player->m_TimeThrowRecord = player->m_LastScore;
        player->m_NewRecord = true;
    }
    // The save also runs without a new record, because m_LastScore has changed.
    QOR::g_Engine->m_PlayerManager.SaveCurrent();
}

void CSceneQuiltoraGame::FinishTimeThrowLevel()
{
    // The effect's end and the panel may both ask; a level ends once.
    if (m_Finished)
        return;
    m_Finished = true;
    // The guard above makes sure that this level's time is added to the run only once.
    if (m_DownPanel)
        m_TimeThrowManager.m_RunTime += m_DownPanel->GetElapsed();
    StoreTimeThrowScore();
    m_TimeThrowManager.CheckTimeThrowTrophyGive();
    ShowNextTimeThrowWindow();
}

// Decides what follows a finished level: trophies first, then the end of the run or the window
// between levels. As long as ShowNextTrophy returns true this method stops here, and the callback
// enters it again, so several trophies come one after another.
void CSceneQuiltoraGame::ShowNextTimeThrowWindow()
{
    if (ShowNextTrophy(this, [this] { ShowNextTimeThrowWindow(); }))
        return;
    if (m_DownPanel && m_DownPanel->IsTimeThrowOver())
    {
        FinishTimeThrowRun();
        return;
    }
    // The window takes this level's values before the run moves on.
    OpenTimeThrowEndWindow();
    // The unused time goes on to the manager: a level of 90 seconds finished after 62.5 passes on
    // 27.5. Without a panel it is 0.
    const float timeLeft = m_DownPanel ? m_DownPanel->GetLevelTime() - m_DownPanel->GetElapsed() : 0.0f;
    m_TimeThrowManager.AdvanceToNextLevel(timeLeft);
}

void CSceneQuiltoraGame::FinishTimeThrowRun()
{
    StoreTimeThrowScore();
    OpenTimeThrowCompleteWindow();
}

void CSceneQuiltoraGame::OpenTimeThrowStartWindow()
{
    auto* window = new CTimeThrowStartWindow("TimeThrowStartWindow");
    window->Init();
    window->SetGoals(m_TimeThrowManager.m_LevelCounter, m_PatchCount, m_TimeThrowManager.m_LevelTime);
    window->SetContinuation(
        [this]
        {
            CQuiltorasPlayer* player = GetCurrentPlayer();
            // The tutorial opens only on the first level of a run and only while this flag is
            // false. Without a player, play starts directly.
            if (m_TimeThrowManager.m_LevelCounter == 1 && player && !player->m_ShowTimeThrowTutorial)
                OpenTutorialWindow(kTimeThrowTutorial);
            else
                StartPlay(true);
        });
    AddChild(window);
    window->Show();
}

void CSceneQuiltoraGame::OpenTimeThrowEndWindow()
{
    auto* window = new CTimeThrowEndWindow("TimeThrowEndWindow");
    window->Init();
    const float elapsed = m_DownPanel ? m_DownPanel->GetElapsed() : 0.0f;
    window->SetResult(m_TimeThrowManager.m_LevelCounter, elapsed, m_TimeThrowManager.GetTimeBonus(),
                      m_TimeThrowManager.m_LevelScore, m_TimeThrowManager.GetAllScore());
    // The next level is loaded only after the player leaves this window and the screen has gone
    // dark.
    window->SetContinuation([this] { FadeOut(&CSceneQuiltoraGame::OnNextTimeThrowLevel); });
    AddChild(window);
    window->Show();
}

void CSceneQuiltoraGame::OpenTimeThrowCompleteWindow()
{
    auto* window = new CTimeThrowCompleteWindow("TimeThrowCompleteWindow");
    window->Init();
    // The counter holds the levels finished; the time ran out on the next one.
    window->SetResult(m_TimeThrowManager.m_LevelCounter + 1, m_TimeThrowManager.m_RunTime,
                      m_TimeThrowManager.GetAllScore());
    // The record check waits until this window is shown, so the record window is added after it.
    window->SetOnShown([this] { CheckTimeThrowRecord(); });
    window->SetOnChoice(
        [this](int choice)
        {
            // Any choice other than a restart leads to the title.
            FadeOut(choice == CTimeThrowCompleteWindow::CHOICE_RESTART
                        ? &CSceneQuiltoraGame::OnRestartTimeThrow
                        : &CSceneQuiltoraGame::OnGoToTitle);
        });
    AddChild(window);
    window->Show();
}

// The record window needs two things at once: the current player leads the ranking of all players,
// and the record was beaten in this run. A personal best behind another player's record opens
// nothing.
void CSceneQuiltoraGame::CheckTimeThrowRecord()
{
    QOR::CPlayerManager& players = QOR::g_Engine->m_PlayerManager;
    const std::vector<int> ranked = RankTimeThrowRecords(players);
    CQuiltorasPlayer* player = GetCurrentPlayer();
    if (ranked.empty() || !player || ranked.front() != players.GetCurrentIndex() || !player->m_NewRecord)
        return;
    OpenTimeThrowRecordWindow();
}

void CSceneQuiltoraGame::OpenTimeThrowRecordWindow()
{
    CQuiltorasPlayer* player = GetCurrentPlayer();
    auto* window = new CTimeThrowRecordWindow("timeThrowRecordWindow");
    window->Init(player ? player->m_TimeThrowRecord : 0);
    AddChild(window);
    window->Show();
}

// Runs once the screen is dark. The hint is stopped and the scene set up again before the event
// asks for the load.
void CSceneQuiltoraGame::OnNextTimeThrowLevel(void* data)
{
    CSceneQuiltoraGame* scene = static_cast<CSceneQuiltoraGame*>(data);
    StopCurrentHint();
    scene->Init();
    scene->DispatchEvent(QOR::Event("load_time_throw_level", 0), scene);
}

void CSceneQuiltoraGame::OnRestartTimeThrow(void* data)
{
    CSceneQuiltoraGame* scene = static_cast<CSceneQuiltoraGame*>(data);
    StopCurrentHint();
    // The patches still queued on the tape go with it.
    if (scene->m_Tape)
        scene->m_Tape->Clear();
    scene->Init();
    // The level pool is built before the event, since the load reads its level from the manager.
    scene->m_TimeThrowManager.BuildLevelPool();
    scene->DispatchEvent(QOR::Event("load_time_throw_level", 0), scene);
}

// Darkens the scene and then calls done with the scene as its data. Without an overlay done runs
// at once, still inside the caller, so callers should do nothing after this call that relies on
// the old level.
void CSceneQuiltoraGame::FadeOut(void (*done)(void*))
{
    if (!m_Dark)
    {
        done(this);
        return;
    }
    m_Dark->SetVisible(true);
    QOR::g_Engine->m_TweenManager.AddAlphaTween(m_Dark, 255.0f, m_DarkTime, 0.0f, done, QOR::EASE_LINEAR,
                                                this);
}
} // namespace quiltoras

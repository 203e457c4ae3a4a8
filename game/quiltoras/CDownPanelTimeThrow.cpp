// The score panel in a time throw: the run's score, the multiplier with its
// pointer, and the level that ends when its time runs out.
#include "QOR/core/Log.h"
#include "QOR/core/StringUtils.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/gui/CSliderObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/tween/CTweenManager.h"
#include "quiltoras/CDownPanel.h"
#include "quiltoras/CPatch.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "quiltoras/CTape.h"
#include "quiltoras/CTimeThrowManager.h"

namespace quiltoras
{
namespace
{
const char* const kTimeThrowLayout = "xml/screens/quiltora/down_panel_time_throw_level.xml";
// "EASE_IN_OUT_ELASTIC"
const int kPointerEase = 11;
const float kPointerMoveTime = 1.0f;

CTimeThrowManager* Manager()
{
    return g_LevelScene ? &g_LevelScene->GetTimeThrowManager() : nullptr;
}
} // namespace

void CDownPanel::InitTimeThrowLayout()
{
    LoadFromFile(kTimeThrowLayout);
    QOR::CBaseObject* back = GetChild("multiplier_back");
    m_MultiplierPointer = back ? back->GetChild("multiplier_pointer") : nullptr;
    QOR::CBaseObject* money = GetChild("money_background");
    m_ScoreLabel = money ? dynamic_cast<QOR::CLabelObject*>(money->GetChild("score")) : nullptr;
    if (!m_MultiplierPointer)
        QOR::LogInfo("Down panel has no multiplier_back/multiplier_pointer");
    if (!m_ScoreLabel)
        QOR::LogInfo("Down panel has no money_background/score");
    m_PointerStep = 0.0f;
    if (QOR::g_Engine)
        QOR::g_Engine->m_Config.GetFloat(m_PointerStep, "time_throw_multiplier_pointer_step_x");
    m_PointerStart = m_MultiplierPointer ? m_MultiplierPointer->GetPosition() : QOR::Vector();
    ShowRunScore(m_RunScoreShown);
    // Kept for the count of placed patches; never seen in a time throw.
    if (auto* progress = GetChild("slider_progress"))
        progress->SetColor(QOR::Color(uint32_t(0)));
}

void CDownPanel::StartTimeThrowLevel(int total, float levelTime)
{
    StartLevel(total, levelTime);
    CTimeThrowManager* manager = Manager();
    if (!manager)
        return;
    m_RunScoreShown = manager->GetAllScore();
    ShowRunScore(m_RunScoreShown);
    m_MultiplierShown = manager->m_Multiplier;
    m_MultiplierWaiting = manager->m_MultiplierWaiting;
    // A full wait before the carried multiplier may step back.
    m_WaitingLeft = m_MultiplierWaiting;
    m_ChainRunning = false;
    if (m_MultiplierPointer)
        m_MultiplierPointer->SetPosition(
            QOR::Vector(m_PointerStart.x + float(m_MultiplierShown - 1) * m_PointerStep, m_PointerStart.y,
                        m_PointerStart.z));
}

void CDownPanel::ShowRunScore(int score)
{
    if (m_ScoreLabel)
        m_ScoreLabel->SetText(QOR::IntToWString(score));
}

void CDownPanel::ScoreTimeThrowPatch(bool chain)
{
    CTimeThrowManager* manager = Manager();
    if (!manager)
        return;
    const int points = manager->GetPatchScore();
    manager->m_LevelScore += points;
    manager->m_AllScore += points;
    if (chain)
    {
        // A placement within the waiting time of the one before raises it.
        if (m_ChainRunning && manager->m_Multiplier < manager->m_MaxMultiplier)
        {
            ++manager->m_Multiplier;
            ++m_MultiplierShown;
            QOR::PlayGuiSound("star_take");
            MoveMultiplierPointer();
        }
        m_ChainRunning = true;
        m_WaitingLeft = m_MultiplierWaiting;
    }
    ShowRunScore(manager->GetAllScore());
}

void CDownPanel::UpdateMultiplier(float dt)
{
    CTimeThrowManager* manager = Manager();
    if (!manager)
        return;
    m_WaitingLeft -= dt;
    if (m_WaitingLeft > 0.0f)
        return;
    m_WaitingLeft = 0.0f;
    // The chain ends with the wait, also at the floor: the next placement is
    // not a quick one.
    m_ChainRunning = false;
    if (manager->m_Multiplier <= manager->m_MultiplierFloor)
        return;
    // One step back for every waiting time that passes without a placement.
    --manager->m_Multiplier;
    --m_MultiplierShown;
    m_WaitingLeft = m_MultiplierWaiting;
    QOR::PlayGuiSound("star_lost");
    MoveMultiplierPointer();
}

void CDownPanel::MoveMultiplierPointer()
{
    if (!m_MultiplierPointer || !QOR::g_Engine)
        return;
    QOR::g_Engine->m_TweenManager.AddMoveTween(
        m_MultiplierPointer, m_PointerStart.x + float(m_MultiplierShown - 1) * m_PointerStep,
        m_PointerStart.y, kPointerMoveTime, 0.0f, nullptr, kPointerEase);
}

void CDownPanel::OnTimeThrowAllPlaced()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene)
        return;
    m_EndStarted = true;
    scene->SetState(SCENE_SETTLED);
    if (scene->GetTape())
        scene->GetTape()->SetMenuEnabled(false);
    scene->PlayCompleteEffect();
}

void CDownPanel::OnTimeThrowTimeOut()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene || m_TimeThrowOver)
        return;
    scene->SetState(SCENE_SETTLED);
    if (scene->GetTape())
        scene->GetTape()->SetMenuEnabled(false);
    if (CPatch* dragged = scene->GetPatch(scene->GetDraggedIndex()))
        dragged->SetState(PATCH_ON_TABLE, true);
    scene->SetDraggedIndex(-1);
    QOR::g_Engine->m_TweenManager.Clear();
    m_TimeThrowOver = true;
    // Counts the levels finished; the level on which the time ran out is one more.
    --scene->GetTimeThrowManager().m_LevelCounter;
    scene->FinishTimeThrowLevel();
}
} // namespace quiltoras

/*
 * Turns placed patches and passing time into bars, stars and the end of the level. Placements only
 * move a target; Update lets the shown bar catch up, and a full bar starts the end sequence, which
 * Update then steps through stage by stage until OnTimeSettled. The scene's state decides which
 * half of Update runs. Init has to come before StartLevel, because it finds the layout objects and
 * resets the progress target that StartLevel works out.
 */
#include "quiltoras/CDownPanel.h"

#include "QOR/core/Log.h"
#include "QOR/core/StringUtils.h"
#include "QOR/gui/CClip.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/gui/CSliderObject.h"
#include "QOR/gui/EngineAccess.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "quiltoras/CTape.h"

#include <algorithm>
#include <cmath>

namespace quiltoras
{
namespace
{
const char* const kLayoutFile = "xml/screens/quiltora/down_panel.xml";
const char* const kStarNames[3] = {"star_progress", "star_mistakes", "star_time"};
const float kFlashTop = 50.0f;
const float kFlashSpeed = 50.0f;

// Gives null when the star or its clip is missing, so users of a star's clips test them first.
QOR::CClip* StarClip(QOR::CBaseObject* star, const char* name)
{
    QOR::CClip* clip = star ? dynamic_cast<QOR::CClip*>(star->GetChild(name)) : nullptr;
    if (clip)
        clip->SetScaleF(0.8f, 0.8f, 0.0f);
    return clip;
}

QOR::CLabelObject* TextOf(QOR::CBaseObject* slider)
{
    return slider ? dynamic_cast<QOR::CLabelObject*>(slider->GetChild("text")) : nullptr;
}
} // namespace

CDownPanel::CDownPanel(const std::string& name) : QOR::CBaseObject(name) {}

CDownPanel::~CDownPanel() = default;

void CDownPanel::Init(bool timeThrow)
{
    m_TimeThrowPanel = timeThrow;
    m_TimeOutPlayed = false;
    m_TimeThrowOver = false;
    m_EndStarted = false;
    m_Settled = false;
    if (timeThrow)
        InitTimeThrowLayout();
    else
        LoadFromFile(kLayoutFile);
    for (int i = 0; i < 3 && !timeThrow; ++i)
    {
        QOR::CBaseObject* star = GetChild(kStarNames[i]);
        if (!star)
            QOR::LogInfo("Down panel has no %s", kStarNames[i]);
        m_Stars[i].neutral = StarClip(star, "neutral");
        m_Stars[i].green = StarClip(star, "green");
        m_Stars[i].red = StarClip(star, "red");
        if (m_Stars[i].green)
            m_Stars[i].green->SetVisible(false);
        if (m_Stars[i].red)
            m_Stars[i].red->SetVisible(false);
        m_Stars[i].kind = STAR_OPEN;
    }
    m_StepTime = kStepTime;

    m_ProgressSlider = dynamic_cast<QOR::CSliderObject*>(GetChild("slider_progress"));
    m_TimeSlider = dynamic_cast<QOR::CSliderObject*>(GetChild("slider_time"));
    m_ProgressText = TextOf(m_ProgressSlider);
    m_TimeText = TextOf(m_TimeSlider);
    if (!m_ProgressSlider || !m_TimeSlider)
        QOR::LogInfo("Down panel has no slider_progress or slider_time");
    if (m_ProgressSlider)
        m_ProgressSlider->SetValue(0.0f);
    if (m_TimeSlider)
        m_TimeSlider->SetValue(1.0f);
    m_ProgressShown = m_ProgressTarget = 0.0f;
    // Time stands still after Init until SetClockStopped(false) is called.
    m_ClockStopped = true;
    m_FlashRising = true;
    m_FlashLevel = 0.0f;

    CSceneQuiltoraGame* scene = g_LevelScene;
    if (scene && scene->IsRelaxed() && !timeThrow)
    {
        if (m_TimeText)
            m_TimeText->SetVisible(false);
        if (m_ProgressSlider)
            m_ProgressSlider->SetColor(QOR::Color(255, 220, 220, 220));
    }
}

// The placed count and the all-placed flag are cleared before SetTotal, which divides by the total
// using that count and only ever raises the flag.
void CDownPanel::StartLevel(int total, float levelTime)
{
    m_Placed = 0;
    m_AllPlaced = false;
    SetTotal(total);
    m_LevelTime = m_TimeLeft = levelTime;
    m_Elapsed = 0.0f;
    m_TimeOver = false;
    UpdateTime(false);
}

// Recomputes the bar's target from the patches placed so far: 3 of 4 give 0.75. A negative total
// counts as 0.
void CDownPanel::SetTotal(int total)
{
    m_Total = std::max(total, 0);
    // Nothing to place is a finished bar, never 0 / 0.
    m_ProgressTarget = m_Total > 0 ? float(m_Placed) / float(m_Total) : 1.0f;
    if (m_ProgressTarget >= 1.0f)
    {
        m_ProgressTarget = 1.0f;
        m_AllPlaced = true;
    }
}

// A patch that lands once the level is complete or settled no longer counts. Otherwise SetTotal is
// called with the unchanged total just to refresh the target.
void CDownPanel::AddPlacedPatch()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (scene && (scene->GetState() == SCENE_COMPLETE || scene->GetState() == SCENE_SETTLED))
        return;
    if (m_TimeThrowPanel)
        ScoreTimeThrowPatch(true);
    ++m_Placed;
    SetTotal(m_Total);
}

// Counts a patch without extending the multiplier chain. The bar's target stays as it is until the
// next SetTotal.
void CDownPanel::AddPatchScore()
{
    if (m_TimeThrowPanel)
        ScoreTimeThrowPatch(false);
    ++m_Placed;
}

// Hides all three clips before showing the one for the new kind. Each call with STAR_TAKEN adds a
// star to the level result, so a star must be taken only once per level.
void CDownPanel::SetStar(int star, int kind)
{
    if (star < 0 || star >= 3)
        return;
    Star& s = m_Stars[star];
    for (QOR::CClip* clip : {s.neutral, s.green, s.red})
        if (clip)
            clip->SetVisible(false);
    s.kind = kind;
    if (kind == STAR_TAKEN)
    {
        if (s.green)
        {
            s.green->SetVisible(true);
            s.green->Play(true);
        }
        if (g_LevelScene)
            ++g_LevelScene->GetLevelResult().m_Stars;
        QOR::PlayGuiSound("star_take");
    }
    else if (kind == STAR_LOST)
    {
        if (s.red)
        {
            s.red->SetVisible(true);
            s.red->Play(true);
        }
        QOR::PlayGuiSound("star_lost");
    }
}

// With converting set, the time is being run down by the end sequence, so reaching zero costs no
// star and gives no warning sound or flash.
void CDownPanel::UpdateTime(bool converting)
{
    // A level without a limit shows a full bar and never runs out.
    float r = m_LevelTime > 0.0f ? m_TimeLeft / m_LevelTime : 1.0f;
    if (m_LevelTime > 0.0f && r <= 0.0f)
    {
        const bool first = !m_TimeOver;
        m_TimeOver = true;
        r = 0.0f;
        if (!m_TimeThrowPanel && !converting && m_Stars[STAR_TIME].kind == STAR_OPEN)
            SetStar(STAR_TIME, STAR_LOST);
        // Only the first time-out ends a time throw. The bar and text are set to zero here because
        // the return skips the usual refresh below.
        if (m_TimeThrowPanel && first)
        {
            if (m_TimeSlider)
                m_TimeSlider->SetValue(0.0f);
            if (m_TimeText)
                m_TimeText->SetText(QOR::FormatTimeMMSS(0.0f));
            OnTimeThrowTimeOut();
            return;
        }
    }
    if (m_TimeSlider)
        m_TimeSlider->SetValue(r);
    if (m_TimeText)
        m_TimeText->SetText(QOR::FormatTimeMMSS(std::max(m_TimeLeft, 0.0f)));
    // On a 60 second level the warning begins just under 15 seconds. The sound plays once per
    // Init, while the flash advances on every call.
    if (!converting && r < 0.25f)
    {
        if (!m_TimeOutPlayed)
        {
            m_TimeOutPlayed = true;
            QOR::PlayGuiSound("time_out");
        }
        Flash(float(QOR::GetEngineTimeStep()));
    }
}

// Moves the fill's green and blue together up to about 50 and back to 0, roughly a second each way
// at 50 per second.
void CDownPanel::Flash(float dt)
{
    QOR::CGraphicsObject* fill = m_TimeSlider ? m_TimeSlider->GetFill() : nullptr;
    if (!fill)
        return;
    if (m_FlashRising)
    {
        m_FlashLevel += kFlashSpeed * dt;
        if (m_FlashLevel > kFlashTop)
            m_FlashRising = false;
    }
    else
    {
        m_FlashLevel -= kFlashSpeed * dt;
        if (m_FlashLevel <= 0.0f)
            m_FlashRising = true;
    }
    // A falling step can end below zero, so the level is clamped before it is narrowed to a byte.
    m_FlashLevel = std::clamp(m_FlashLevel, 0.0f, 255.0f);
    QOR::Color color = fill->GetOwnColor();
    color.b = color.g = uint8_t(std::lround(m_FlashLevel));
    fill->SetColor(color);
}

void CDownPanel::ShowProgress()
{
    if (m_ProgressSlider)
        m_ProgressSlider->SetValue(m_ProgressShown);
    // The cast drops the fraction, so 0.756 shows as 75%.
    if (m_ProgressText)
        m_ProgressText->SetText(QOR::IntToWString(int(m_ProgressShown * 100.0f)) + L"%");
}

void CDownPanel::StartEndSequence()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    // Keeps Update from starting the sequence, and counting the progress star, a second time.
    m_EndStarted = true;
    m_StepTimer = m_StepTime;
    m_EndStage = 0;
    SetStar(STAR_PROGRESS, STAR_TAKEN);
    // Whole seconds only: 42.9 is stored as 42.
    scene->GetLevelResult().m_Time = int(m_Elapsed);
    scene->SetState(SCENE_COMPLETE);
    if (scene->GetTape())
        scene->GetTape()->SetMenuEnabled(false);
    if (!(scene->IsTurnedLevel() && scene->GetWorkspaceAngle() != 0))
        scene->PlayCompleteEffect();
}

int CDownPanel::Update()
{
    const int result = QOR::CBaseObject::Update();
    if (result != QOR::WALK_NOT_HANDLED)
        return result;
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene)
        return QOR::WALK_NOT_HANDLED;
    const float dt = float(QOR::GetEngineTimeStep());
    if (scene->GetState() == SCENE_PLAYING)
    {
        if (m_ProgressShown < m_ProgressTarget)
        {
            // At 0.3 per second, one patch of four, a step of 0.25, takes about 0.8 seconds to
            // fill. The end waits for the shown bar, so the last patch is seen to count.
            m_ProgressShown = std::min(m_ProgressShown + kProgressSpeed * dt, m_ProgressTarget);
            ShowProgress();
        }
        else if (m_ProgressTarget >= 1.0f && m_ProgressShown >= 1.0f && !m_EndStarted)
        {
            if (m_TimeThrowPanel)
                OnTimeThrowAllPlaced();
            else
                StartEndSequence();
        }
        if (m_TimeThrowPanel)
            UpdateMultiplier(dt);
        // The state is read again because the end handling above may have just changed it, and the
        // clock must not run on after that.
        if (!m_ClockStopped && m_LevelTime != 0.0f && scene->GetState() == SCENE_PLAYING)
        {
            m_Elapsed += dt;
            // A relaxed normal level still counts elapsed time, but its time left stays untouched,
            // so it cannot run out.
            if (!m_TimeOver && !(scene->IsRelaxed() && !m_TimeThrowPanel))
            {
                m_TimeLeft -= dt;
                UpdateTime(false);
            }
        }
        return QOR::WALK_NOT_HANDLED;
    }
    if (scene->GetState() != SCENE_COMPLETE || m_Settled)
        return QOR::WALK_NOT_HANDLED;

    switch (m_EndStage)
    {
    case 0:
        m_StepTimer -= dt;
        if (m_StepTimer > 0.0f)
            break;
        m_StepTimer = m_StepTime;
        m_EndStage = 1;
        // A mistakes star that is still open has survived the level and is taken now. If it was
        // lost, the timer is zeroed and stage 1 runs in the same update, without another pause.
        if (m_Stars[STAR_MISTAKES].kind != STAR_LOST)
        {
            SetStar(STAR_MISTAKES, STAR_TAKEN);
            break;
        }
        m_StepTimer = 0.0f;
        [[fallthrough]];
    case 1:
        m_StepTimer -= dt;
        if (m_StepTimer > 0.0f)
            break;
        // A lost time star leaves nothing to count down, so the level settles at once.
        if (m_Stars[STAR_TIME].kind != STAR_LOST)
        {
            m_StepTimer = m_StepTime;
            SetStar(STAR_TIME, STAR_TAKEN);
            m_EndStage = 2;
            break;
        }
        OnTimeSettled();
        break;
    case 2:
        m_StepTimer -= dt;
        // Takes one second off per update and clears a remainder below one: 2.5 goes to 1.5, then
        // to 0. The level settles once less than a second is left and the step's pause is also
        // over.
        if (m_TimeLeft >= 1.0f)
        {
            m_TimeLeft -= 1.0f;
            if (m_TimeLeft < 1.0f)
                m_TimeLeft = 0.0f;
            UpdateTime(true);
        }
        else if (m_StepTimer <= 0.0f)
        {
            OnTimeSettled();
        }
        break;
    default:
        break;
    }
    return QOR::WALK_NOT_HANDLED;
}

void CDownPanel::OnTimeSettled()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene || m_Settled)
        return;
    // Set first, so a repeated call returns early and cannot finish the level twice.
    m_Settled = true;
    scene->SetState(SCENE_SETTLED);
    if (scene->GetTape())
        scene->GetTape()->SetMenuEnabled(false);
    // If the completion effect is still running, the level is left settled but not finished here.
    if (scene->IsEffectDone())
        scene->FinishLevel();
}

// Fills the bar without touching the placed count, so during play the next Update starts the end,
// while a later SetTotal would work the target out from the real count again.
void CDownPanel::DebugFillProgress()
{
    m_ProgressTarget = m_ProgressShown = 1.0f;
    m_AllPlaced = true;
    if (m_ProgressSlider)
        m_ProgressSlider->SetValue(1.0f);
    if (m_ProgressText)
        m_ProgressText->SetText(L"100%");
}
} // namespace quiltoras

#pragma once
// The panel under the workspace: three stars (every patch placed, no mistake,
// within the time), the progress bar and the time bar. It runs the level's
// clock, loses the time star when the time is up and, once every patch is
// placed, awards the remaining stars while the time left runs down, then
// tells the level scene that the level has settled.
//
// Made by the level scene's Init inside "down_panel_container"; the loaders
// set it up for each level and write its counters directly. Its layout
// objects are its own children.
#include "QOR/core/Vector.h"
#include "QOR/gui/CBaseObject.h"

namespace QOR
{
class CClip;
class CLabelObject;
class CSliderObject;
} // namespace QOR

namespace quiltoras
{
enum StarKind
{
    STAR_OPEN = 0,
    STAR_TAKEN = 1,
    STAR_LOST = 2,
};

enum StarIndex
{
    STAR_PROGRESS = 0,
    STAR_MISTAKES = 1,
    STAR_TIME = 2,
};

class CDownPanel : public QOR::CBaseObject
{
public:
    static constexpr float kProgressSpeed = 0.3f;
    static constexpr float kStepTime = 0.5f;

    explicit CDownPanel(const std::string& name);
    ~CDownPanel() override;
    int Update() override;

    void Init(bool timeThrow);
    void AddPlacedPatch();
    void AddPatchScore();
    void SetStar(int star, int kind);
    void UpdateTime(bool converting);
    void OnTimeSettled();
    void DebugFillProgress();

    // A normal level's set-up by the loader: total patches and the time limit.
    void StartLevel(int total, float levelTime);
    // The total to place, lowered when the level holds fewer dealable patches.
    void SetTotal(int total);
    // A time-throw level's set-up: its patches and time, and the run's
    // score and multiplier from the time-throw manager.
    void StartTimeThrowLevel(int total, float levelTime);
    void MoveMultiplierPointer();

    int GetStarKind(int star) const { return star >= 0 && star < 3 ? m_Stars[star].kind : STAR_OPEN; }
    int GetTotal() const { return m_Total; }
    int GetPlaced() const { return m_Placed; }
    float GetProgressShown() const { return m_ProgressShown; }
    float GetProgressTarget() const { return m_ProgressTarget; }
    float GetLevelTime() const { return m_LevelTime; }
    float GetTimeLeft() const { return m_TimeLeft; }
    float GetElapsed() const { return m_Elapsed; }
    bool IsClockStopped() const { return m_ClockStopped; }
    void SetClockStopped(bool stopped) { m_ClockStopped = stopped; }
    bool IsTimeOver() const { return m_TimeOver; }
    bool IsAllPlaced() const { return m_AllPlaced; }
    int GetEndStage() const { return m_EndStage; }
    QOR::CSliderObject* GetProgressSlider() const { return m_ProgressSlider; }
    QOR::CSliderObject* GetTimeSlider() const { return m_TimeSlider; }
    QOR::CLabelObject* GetProgressText() const { return m_ProgressText; }
    QOR::CLabelObject* GetTimeText() const { return m_TimeText; }
    float GetFlashLevel() const { return m_FlashLevel; }
    bool IsTimeThrowPanel() const { return m_TimeThrowPanel; }
    bool IsTimeThrowOver() const { return m_TimeThrowOver; }
    int GetMultiplierShown() const { return m_MultiplierShown; }
    bool IsChainRunning() const { return m_ChainRunning; }
    QOR::CBaseObject* GetMultiplierPointer() const { return m_MultiplierPointer; }
    QOR::CLabelObject* GetScoreLabel() const { return m_ScoreLabel; }

private:
    struct Star
    {
        QOR::CClip* neutral = nullptr;
        QOR::CClip* green = nullptr;
        QOR::CClip* red = nullptr;
        int kind = STAR_OPEN;
    };

    void ShowProgress();
    void Flash(float dt);
    void StartEndSequence();
    // The time throw's parts of the panel (CDownPanelTimeThrow.cpp).
    void InitTimeThrowLayout();
    void ScoreTimeThrowPatch(bool chain);
    void UpdateMultiplier(float dt);
    void OnTimeThrowTimeOut();
    void OnTimeThrowAllPlaced();
    void ShowRunScore(int score);

    QOR::CBaseObject* m_MultiplierPointer = nullptr;
    QOR::Vector m_PointerStart;
    float m_PointerStep = 0.0f;
    int m_MultiplierShown = 1;
    bool m_ChainRunning = false;
    float m_MultiplierWaiting = 0.0f;
    float m_WaitingLeft = 0.0f;
    QOR::CSliderObject* m_ProgressSlider = nullptr;
    QOR::CSliderObject* m_TimeSlider = nullptr;
    QOR::CLabelObject* m_ProgressText = nullptr;
    QOR::CLabelObject* m_TimeText = nullptr;
    QOR::CLabelObject* m_ScoreLabel = nullptr;
    float m_ProgressShown = 0.0f;
    float m_ProgressTarget = 0.0f;
    int m_Total = 0;
    int m_Placed = 0;
    float m_LevelTime = 0.0f;
    float m_TimeLeft = 0.0f;
    float m_Elapsed = 0.0f;
    bool m_ClockStopped = true;
    bool m_AllPlaced = false;
    bool m_FlashRising = true;
    bool m_TimeOver = false;
    bool m_TimeOutPlayed = false;
    bool m_TimeThrowPanel = false;
    float m_StepTime = kStepTime;
    float m_StepTimer = 0.0f;
    Star m_Stars[3];
    int m_EndStage = 0;
    int m_RunScoreShown = 0;
    bool m_TimeThrowOver = false;
    // The end sequence starts once per level, whatever state play returns to.
    bool m_EndStarted = false;
    bool m_Settled = false;
    // The flash's blue and green, kept signed so a step never wraps a byte.
    float m_FlashLevel = 0.0f;
};
} // namespace quiltoras

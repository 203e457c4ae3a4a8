#pragma once
#include "QOR/gui/CWindowObject.h"

#include <string>
#include <vector>

namespace quiltoras
{
enum TutorialGoal
{
    GOAL_NONE = 0,              // a click advances
    GOAL_PATCH = 1,             // placing a patch advances
    GOAL_HINT = 2,              // the hint button advances
    GOAL_PATCH_ENABLE_HINT = 3, // placing a patch advances; the hint is there too
};

// The tutorial over the level scene: one step panel at a time, each waiting
// for a click or for what it explains, with the controls it is not about
// disabled and the level's clock stopped. Not modal: the level below keeps
// its input. Opened by the level scene into its "tutorial_container"; the
// step panels belong to the window's tree.
class CTutorialWindow : public QOR::CWindowObject
{
public:
    explicit CTutorialWindow(const std::string& name = "TutorialWindow");
    ~CTutorialWindow() override;

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    void OnShown() override;
    // Loads the step panels and the goals. False (after saying why) when the
    // files give no step, fewer goals than steps or a missing panel: such a
    // tutorial must not be shown.
    virtual bool Init(const std::string& windowsLayout, const std::string& goalsFile);

    // A goal the player met: a click (GOAL_NONE), a placed patch or the hint
    // button. Advances when it is the current step's and the step is not
    // changing; a click also waits for the step's fade-in.
    void OnGoal(int goal);
    void NextStep();
    // The tutorial was cancelled: seen as if finished, then the window goes.
    void Finish();
    void SetLeftHand(bool leftHand);

    int GetCurrentStep() const { return m_CurrentStep; }
    int GetStepCount() const { return m_StepCount; }
    int GetGoal(int step) const;
    bool IsBusy() const { return m_Busy; }
    bool IsComplete() const { return m_Complete; }
    QOR::CBaseObject* GetStepPanel(int step, bool leftHand) const;

private:
    void ShowStep();
    static void OnStepShown(void* window);
    static void OnStepHidden(void* window);
    static void OnLastStepHidden(void* window);
    // Marks the tutorial seen, starts the clock and gives the tape back.
    void Complete();
    // The skip button hangs under the panel in use and leaves with the last one.
    void PlaceCancel(QOR::CBaseObject* panel);
    QOR::CBaseObject* CurrentPanel() const;
    void SetTurnButtonsDisabled(bool disabled);

    int m_CurrentStep = 0;
    int m_StepCount = 0;
    std::vector<QOR::CBaseObject*> m_Steps;
    std::vector<QOR::CBaseObject*> m_LeftHandSteps;
    std::vector<int> m_Goals;
    bool m_Busy = false;
    // Between a step's end and the next step's fade-in.
    bool m_Switching = false;
    bool m_Complete = false;
    float m_ShowTime = 0.0f;
};
} // namespace quiltoras

/*
 * Runs the tutorial as a row of steps, each a panel with a goal for the player to meet. Init loads
 * both, OnShown shows the first step, and OnGoal moves on through NextStep, which fades the old
 * panel out and lets OnStepHidden call ShowStep for the next. m_Busy holds back clicks during a
 * fade-in, while m_Switching holds back every goal between two steps. The last step and Finish
 * both go through Complete, which records the tutorial in the profile and lets the clock run. The
 * tween callbacks are static and get the window as a void pointer.
 */
#include "quiltoras/CTutorialWindow.h"

#include "QOR/atlas/CResourceMap.h"
#include "QOR/core/Log.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/resource/CResourceManager.h"
#include "QOR/resource/CXMLResource.h"
#include "QOR/tween/CTweenManager.h"
#include "quiltoras/CDownPanel.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "quiltoras/CTape.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace quiltoras
{
namespace
{
const char* const kCancel = "cancel_btn";
const char* const kTurnButtons[] = {"rotate_left_btn", "rotate_right_btn"};

int GoalFromName(const std::string& name)
{
    if (name == "patch")
        return GOAL_PATCH;
    if (name == "hint")
        return GOAL_HINT;
    if (name == "patch_enable_hint")
        return GOAL_PATCH_ENABLE_HINT;
    // An unknown or missing name ends here too, so such a step advances on a click.
    return GOAL_NONE;
}

void SetAlpha(QOR::CBaseObject* object, int alpha)
{
    QOR::Color color = object->GetOwnColor();
    color.a = static_cast<decltype(color.a)>(alpha);
    object->SetColor(color);
}

void DisableObject(QOR::CBaseObject* object, bool disabled)
{
    if (object)
        object->SetDisabled(disabled);
}

CTape* Tape()
{
    return g_LevelScene ? g_LevelScene->GetTape() : nullptr;
}

bool HintReloaded(const CTape& tape)
{
    // While the reload still runs, callers leave the hint button as it is instead of enabling it.
    return tape.GetHintReloadLeft() <= 0.0f;
}
} // namespace

CTutorialWindow::CTutorialWindow(const std::string& name) : QOR::CWindowObject(name) {}

CTutorialWindow::~CTutorialWindow() = default;

bool CTutorialWindow::Init(const std::string& windowsLayout, const std::string& goalsFile)
{
    LoadFromFile(windowsLayout);
    SetName("TutorialWindow");
    m_CurrentStep = 0;
    m_Busy = m_Switching = m_Complete = false;
    m_ShowTime = 0.0f;
    if (QOR::g_Engine)
        QOR::g_Engine->m_Config.GetFloat(m_ShowTime, "tutorial_show_time");

    m_Goals.clear();
    m_StepCount = 0;
    if (QOR::g_Engine)
    {
        const std::string real = QOR::g_Engine->m_ResourceMap.GetRealPath(goalsFile);
        QOR::IResource* resource = QOR::g_Engine->m_ResourceManager.GetResource(real);
        if (auto* xml = dynamic_cast<QOR::CXMLResource*>(resource))
        {
            const pugi::xml_node root = xml->GetRoot();
            long count = std::strtol(root.attribute("count").value(), nullptr, 10);
            // A negative count becomes 0, and text that is no number reads as 0; either way Init
            // returns false.
            m_StepCount = int(std::clamp<long>(count, 0, INT_MAX));
            for (pugi::xml_node object : root.children("object"))
                m_Goals.push_back(GoalFromName(object.attribute("goal").value()));
        }
        // Released also when the resource is not XML. The goals are plain numbers by now, so
        // nothing kept here points into the document.
        if (resource)
            resource->Release();
    }

    // The tape starts out enabled; ShowStep then disables what the current step does not use.
    if (CTape* tape = Tape())
    {
        DisableObject(tape->GetTapeContainer(), false);
        DisableObject(tape->GetHintButton(), false);
    }
    SetTurnButtonsDisabled(true);

    m_Steps.clear();
    m_LeftHandSteps.clear();
    // Extra goals do no harm, missing ones do: a count of 3 with 5 goals gives three steps, while
    // a count of 5 with 3 goals loads three pairs of panels and returns false.
    bool complete = m_StepCount > 0 && int(m_Goals.size()) >= m_StepCount;
    // Steps without a goal cannot be shown: their panels are not looked for,
    // so a damaged count costs nothing.
    const int panels = std::min(m_StepCount, int(m_Goals.size()));
    for (int i = 0; i < panels; ++i)
    {
        const std::string name = "step_" + std::to_string(i);
        // Step 0 looks for "step_0" and "step_0_left_hand". A missing panel goes into its list as
        // null, so that an index still means the same step in both lists and in m_Goals.
        for (auto [list, panelName] :
             {std::pair{&m_Steps, name}, std::pair{&m_LeftHandSteps, name + "_left_hand"}})
        {
            QOR::CBaseObject* panel = GetChild(panelName);
            list->push_back(panel);
            if (!panel)
            {
                QOR::LogInfo("%s: %s not found", windowsLayout.c_str(), panelName.c_str());
                complete = false;
                continue;
            }
            // Alpha 0 is where the fade-in of ShowStep starts from.
            SetAlpha(panel, 0);
            panel->SetVisible(false);
            panel->SetDisabled(true);
        }
    }
    if (m_StepCount <= 0)
        QOR::LogInfo("%s: the tutorial has no step", goalsFile.c_str());
    else if (int(m_Goals.size()) < m_StepCount)
        QOR::LogInfo("%s: %d goals for %d steps", goalsFile.c_str(), int(m_Goals.size()), m_StepCount);
    return complete;
}

int CTutorialWindow::GetGoal(int step) const
{
    return step >= 0 && step < int(m_Goals.size()) ? m_Goals[std::size_t(step)] : GOAL_NONE;
}

QOR::CBaseObject* CTutorialWindow::GetStepPanel(int step, bool leftHand) const
{
    const std::vector<QOR::CBaseObject*>& list = leftHand ? m_LeftHandSteps : m_Steps;
    return step >= 0 && step < int(list.size()) ? list[std::size_t(step)] : nullptr;
}

QOR::CBaseObject* CTutorialWindow::CurrentPanel() const
{
    return GetStepPanel(m_CurrentStep, g_LevelScene && g_LevelScene->IsLeftHand());
}

void CTutorialWindow::SetTurnButtonsDisabled(bool disabled)
{
    // Time-throw levels are skipped here, so callers need not check for them.
    if (!g_LevelScene || g_LevelScene->IsTimeThrow())
        return;
    for (const char* name : kTurnButtons)
        DisableObject(g_LevelScene->GetChild(name), disabled);
}

void CTutorialWindow::OnShown()
{
    ShowStep();
    // Play goes on under the tutorial, with the clock stopped.
    if (g_LevelScene)
        g_LevelScene->StartPlay(false);
}

void CTutorialWindow::ShowStep()
{
    // Cleared before the panel is looked at, or a step without a panel would leave the window
    // refusing every goal.
    m_Switching = false;
    QOR::CBaseObject* panel = CurrentPanel();
    if (!panel)
        return;
    panel->SetVisible(true);
    panel->SetDisabled(false);
    PlaceCancel(panel);
    // Stays set until the fade-in ends in OnStepShown. A click before that is ignored, but a
    // placed patch or the hint button can already advance the step.
    m_Busy = true;
    QOR::g_Engine->m_TweenManager.AddAlphaTween(panel, 255.0f, m_ShowTime, 0.0f,
                                                &CTutorialWindow::OnStepShown, QOR::EASE_LINEAR, this);
    QOR::PlayGuiSound("window_show");

    const int goal = GetGoal(m_CurrentStep);
    const bool placing = goal == GOAL_PATCH || goal == GOAL_PATCH_ENABLE_HINT;
    // A patch settles only at the table's own angle: on a turned level a step
    // that asks for a placed patch leaves the table free to turn, or it could
    // never be met.
    SetTurnButtonsDisabled(!(placing && g_LevelScene && g_LevelScene->IsTurnedLevel()));
    if (CTape* tape = Tape())
    {
        DisableObject(tape->GetTapeContainer(), !placing);
        // Steps about a click or a plain patch lock the hint button. The other two goals free it
        // only when it has reloaded, otherwise its state is left alone.
        if (goal == GOAL_NONE || goal == GOAL_PATCH)
            DisableObject(tape->GetHintButton(), true);
        else if (HintReloaded(*tape))
            DisableObject(tape->GetHintButton(), false);
    }
}

void CTutorialWindow::OnStepShown(void* window)
{
    static_cast<CTutorialWindow*>(window)->m_Busy = false;
}

void CTutorialWindow::OnGoal(int goal)
{
    if (m_Complete || m_Switching || m_CurrentStep >= m_StepCount)
        return;
    const int wanted = GetGoal(m_CurrentStep);
    bool met = false;
    // Both patch goals count as the same act: a placed patch reported as GOAL_PATCH also meets a
    // step that wants GOAL_PATCH_ENABLE_HINT. A number outside the enum meets nothing.
    switch (goal)
    {
    case GOAL_NONE:
        met = wanted == GOAL_NONE && !m_Busy;
        break;
    case GOAL_PATCH:
    case GOAL_PATCH_ENABLE_HINT:
        met = wanted == GOAL_PATCH || wanted == GOAL_PATCH_ENABLE_HINT;
        break;
    case GOAL_HINT:
        met = wanted == GOAL_HINT;
        break;
    default:
        break;
    }
    if (met)
        NextStep();
}

void CTutorialWindow::NextStep()
{
    if (m_Complete || m_CurrentStep >= m_StepCount)
        return;
    // Fetched before m_CurrentStep moves on, because CurrentPanel looks the panel up by that
    // index.
    QOR::CBaseObject* panel = CurrentPanel();
    if (panel)
        panel->SetDisabled(true);
    QOR::CTweenManager& tweens = QOR::g_Engine->m_TweenManager;
    // With 3 steps, steps 0 and 1 lead on to the next one; step 2 ends the tutorial and
    // m_CurrentStep stays at 2.
    if (m_CurrentStep < m_StepCount - 1)
    {
        ++m_CurrentStep;
        m_Switching = true;
        if (panel)
        {
            // A patch placed early can end a step during its fade-in; without this the old tween
            // and the new one would both drive the panel's alpha.
            tweens.RemoveTweensOf(panel);
            tweens.AddAlphaTween(panel, 0.0f, m_ShowTime, 0.0f, &CTutorialWindow::OnStepHidden,
                                 QOR::EASE_LINEAR, this);
        }
        else
            ShowStep();
        return;
    }
    SetTurnButtonsDisabled(false);
    // Comes before the fades, so that m_Complete already blocks goals, a change of hand and a
    // cancel while they run.
    Complete();
    if (QOR::CBaseObject* cancel = GetChild(kCancel))
    {
        cancel->SetDisabled(true);
        tweens.RemoveTweensOf(cancel);
        tweens.AddAlphaTween(cancel, 0.0f, m_ShowTime, 0.0f, nullptr, QOR::EASE_LINEAR, this);
    }
    if (panel)
    {
        tweens.RemoveTweensOf(panel);
        tweens.AddAlphaTween(panel, 0.0f, m_ShowTime, 0.0f, &CTutorialWindow::OnLastStepHidden,
                             QOR::EASE_LINEAR, this);
    }
    else
        OnLastStepHidden(this);
}

void CTutorialWindow::OnStepHidden(void* window)
{
    // NextStep has already raised the index, so the panel that has just faded out belongs to
    // m_CurrentStep - 1.
    auto* self = static_cast<CTutorialWindow*>(window);
    // The left-hand layout may have changed meanwhile: hide both variants.
    for (bool leftHand : {false, true})
        if (QOR::CBaseObject* old = self->GetStepPanel(self->m_CurrentStep - 1, leftHand))
            old->SetVisible(false);
    self->ShowStep();
}

void CTutorialWindow::OnLastStepHidden(void* window)
{
    auto* self = static_cast<CTutorialWindow*>(window);
    self->m_Busy = false;
    if (QOR::CBaseObject* cancel = self->GetChild(kCancel))
        cancel->SetVisible(false);
}

void CTutorialWindow::PlaceCancel(QOR::CBaseObject* panel)
{
    QOR::CBaseObject* cancel = GetChild(kCancel);
    if (!cancel || !panel)
        return;
    // Only x follows the panel: with the button at 40, 600 and a panel at 250, 100, the button
    // moves to 250, 600.
    const QOR::Vector at = cancel->GetPosition();
    cancel->SetPositionF(panel->GetPosition().x, at.y, at.z);
}

void CTutorialWindow::Complete()
{
    m_Complete = true;
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (CQuiltorasPlayer* player = GetCurrentPlayer())
    {
        // The two kinds of level keep separate marks. Despite the names, true records that the
        // tutorial was seen.
        if (scene && scene->IsTimeThrow())
            player->m_ShowTimeThrowTutorial = true;
        else
            player->m_ShowTutorial = true;
        QOR::g_Engine->m_PlayerManager.SaveCurrent();
    }
    if (scene)
    {
        // Ends the clock stop that began with StartPlay(false) in OnShown.
        if (scene->GetDownPanel())
            scene->GetDownPanel()->SetClockStopped(false);
        scene->SetTutorialShown(false);
    }
    if (CTape* tape = Tape())
    {
        DisableObject(tape->GetTapeContainer(), false);
        if (HintReloaded(*tape))
            DisableObject(tape->GetHintButton(), false);
    }
}

void CTutorialWindow::Finish()
{
    // A cancel during the last step's fade changes nothing, as Complete has already run and saved
    // the profile.
    if (m_Complete)
        return;
    if (g_LevelScene && g_LevelScene->IsTurnedLevel())
        SetTurnButtonsDisabled(false);
    Complete();
    Hide();
}

void CTutorialWindow::SetLeftHand(bool leftHand)
{
    // Between steps there is nothing to swap: OnStepHidden hides both variants and ShowStep then
    // picks the panel for the hand in use.
    if (m_Complete || m_Switching)
        return;
    QOR::CBaseObject* shown = GetStepPanel(m_CurrentStep, leftHand);
    QOR::CBaseObject* other = GetStepPanel(m_CurrentStep, !leftHand);
    QOR::CTweenManager& tweens = QOR::g_Engine->m_TweenManager;
    if (other)
    {
        // The tween goes first, or a running fade-in would raise the alpha again after it is set
        // to 0.
        tweens.RemoveTweensOf(other);
        SetAlpha(other, 0);
        other->SetVisible(false);
        other->SetDisabled(true);
    }
    if (shown)
    {
        // The new variant appears at once at full alpha, without a second fade, so a step that was
        // already readable stays so.
        tweens.RemoveTweensOf(shown);
        shown->SetColor(QOR::Color(255, 255, 255, 255));
        shown->SetVisible(true);
        shown->SetDisabled(false);
        PlaceCancel(shown);
    }
    // The fade that would have ended the busy time was the other panel's.
    m_Busy = false;
}

void CTutorialWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    // The click goes to the scene and not straight to Finish, so without a level scene it does
    // nothing.
    if (event.type == QOR::EVENT_CLICK && sender && sender->GetName() == kCancel && g_LevelScene)
        g_LevelScene->OnCancelTutorial();
}
} // namespace quiltoras

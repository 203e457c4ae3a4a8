/*
 * Shows the number and time limit of a normal level and holds back play until the player closes
 * the window. Init finds the two labels in the layout, OnShow fills them from the level scene and
 * its panel, and a click on ok_button hides the window. OnHidden then passes control back to the
 * scene, either to a tutorial or straight to play. The scene is reached through g_LevelScene, and
 * without it the window does nothing.
 */
#include "quiltoras/CStartLevelWindow.h"

#include "QOR/core/Log.h"
#include "QOR/core/StringUtils.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/gui/EngineAccess.h"
#include "quiltoras/CDownPanel.h"
#include "quiltoras/CSceneQuiltoraGame.h"

namespace quiltoras
{
namespace
{
const char* const kLayoutFile = "xml/screens/quiltora/window_start_level.xml";
const int kTutorialLevel = 1;
const int kTurnTutorialLevel = 25;

// The value goes into the label's initial text and not its current one, so the %s is still there
// when the window is shown again. "Level %s" with 7 becomes "Level 7".
void FillTemplate(QOR::CLabelObject* label, const std::wstring& value)
{
    if (label)
        label->SetText(QOR::ReplaceInWString(label->GetInitialText(), L"%s", value, false));
}
} // namespace

CStartLevelWindow::CStartLevelWindow(const std::string& name) : game::CGameWindow(name) {}

CStartLevelWindow::~CStartLevelWindow() = default;

void CStartLevelWindow::Init()
{
    LoadLayout(kLayoutFile);
    m_TitleLabel = dynamic_cast<QOR::CLabelObject*>(GetChild("title_label"));
    m_GoalLabel = dynamic_cast<QOR::CLabelObject*>(GetChild("goal_3_label"));
    if (!m_TitleLabel || !m_GoalLabel)
        QOR::LogInfo("Start window has no title_label or goal_3_label");
}

void CStartLevelWindow::OnShow()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene)
        return;
    FillTemplate(m_TitleLabel, QOR::IntToWString(scene->GetLevelNumber()));
    // LoadLevelFiles starts the panel before this window opens, so the limit is already known.
    // Without a panel it shows as 0.
    const float limit = scene->GetDownPanel() ? scene->GetDownPanel()->GetLevelTime() : 0.0f;
    FillTemplate(m_GoalLabel, QOR::FormatTimeMMSS(limit));
}

void CStartLevelWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (event.type == QOR::EVENT_CLICK && sender && sender->GetName() == "ok_button")
        Hide();
}

void CStartLevelWindow::OnHidden()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene)
        return;
    // The tutorial is chosen by level number alone: level 1 opens kind 0 and level 25 kind 1.
    if (scene->GetLevelNumber() == kTutorialLevel)
        scene->OpenTutorialWindow(0);
    else if (scene->GetLevelNumber() == kTurnTutorialLevel)
        scene->OpenTutorialWindow(1);
    else
        scene->StartPlay(true);
}
} // namespace quiltoras

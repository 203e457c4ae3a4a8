/*
 * Presents the outcome of a finished level and turns a button click into the scene's next move.
 * Init looks up the child widgets once, and OnShow fills them from the scene's level result, the
 * down panel and the player's stored times. A click records a choice and hides the window;
 * OnHidden then reads that choice and starts the matching fade. The scene is reached through
 * g_LevelScene, and without it the handlers return early.
 */
#include "quiltoras/CEndLevelWindow.h"

#include "QOR/config/CConfig.h"
#include "QOR/core/Log.h"
#include "QOR/core/StringUtils.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CLabelObject.h"
#include "quiltoras/CDownPanel.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CSceneQuiltoraGame.h"

namespace quiltoras
{
namespace
{
const char* const kLayoutFile = "xml/screens/quiltora/window_end_level.xml";

// Works from the initial text, not the current one, so "%s" is still there to replace when the
// window is shown again. A null label is skipped.
void FillTemplate(QOR::CLabelObject* label, const std::wstring& value)
{
    if (label)
        label->SetText(QOR::ReplaceInWString(label->GetInitialText(), L"%s", value, false));
}

void SetShown(QOR::CBaseObject* object, bool shown)
{
    if (object)
        object->SetVisible(shown);
}

int LevelsCount()
{
    int count = 0;
    if (QOR::g_Engine)
        QOR::g_Engine->m_Config.GetInt(count, "levels_count");
    return count;
}
} // namespace

CEndLevelWindow::CEndLevelWindow(const std::string& name) : game::CGameWindow(name) {}

CEndLevelWindow::~CEndLevelWindow() = default;

void CEndLevelWindow::Init()
{
    LoadLayout(kLayoutFile);
    // A child of the wrong type fails the cast and is treated like a missing one: it is logged and
    // stored as null, which the users of the pointer test for.
    auto label = [this](const char* name)
    {
        auto* found = dynamic_cast<QOR::CLabelObject*>(GetChild(name));
        if (!found)
            QOR::LogInfo("End window has no label %s", name);
        return found;
    };
    auto object = [this](const char* name)
    {
        QOR::CBaseObject* found = GetChild(name);
        if (!found)
            QOR::LogInfo("End window has no %s", name);
        return found;
    };
    m_LevelCompleteText = label("level_complete_text");
    m_NoMistakesText = label("no_mistakes_text");
    m_MistakesText = label("mistakes_text");
    m_TimeText = label("time_text");
    m_BestTimeCount = label("best_time_count");
    m_HintUseCount = label("hint_use_count");
    m_CompleteStarWin = object("complete_star_win");
    m_MistakesStarWin = object("mistakes_star_win");
    m_MistakesStarLose = object("mistakes_star_lose");
    m_TimeStarWin = object("time_star_win");
    m_TimeStarLose = object("time_star_lose");
}

void CEndLevelWindow::Show()
{
    QOR::CWindowObject::Show();
    game::PlaySoundIfKnown("level_complete_window");
}

void CEndLevelWindow::OnShow()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene)
        return;
    const CLevelResult& result = scene->GetLevelResult();
    FillTemplate(m_LevelCompleteText, QOR::IntToWString(scene->GetLevelNumber()));

    // Drives two opposite pairs. With 0 mistakes the praise text and won star show; with 1 or
    // more, the count and lost star do.
    const bool mistakes = result.m_Mistakes > 0;
    SetShown(m_NoMistakesText, !mistakes);
    SetShown(m_MistakesStarWin, !mistakes);
    SetShown(m_MistakesText, mistakes);
    SetShown(m_MistakesStarLose, mistakes);
    if (mistakes)
        FillTemplate(m_MistakesText, QOR::IntToWString(result.m_Mistakes));

    FillTemplate(m_TimeText, QOR::FormatTimeMMSS(float(result.m_Time)));

    // The star the panel gave, not a second reckoning of the time.
    const CDownPanel* panel = scene->GetDownPanel();
    // A relaxed game wins the time star outright; otherwise a missing panel counts as a lost star.
    const bool timeWon = scene->IsRelaxed() || (panel && panel->GetStarKind(STAR_TIME) == STAR_TAKEN);
    SetShown(m_TimeStarWin, timeWon);
    SetShown(m_TimeStarLose, !timeWon);

    int best = 0;
    // Results are indexed by the level number itself, so slot 0 is refused and a vector of 20
    // entries serves levels 1 to 19.
    if (CQuiltorasPlayer* player = GetCurrentPlayer())
        if (result.m_Level >= 1 && std::size_t(result.m_Level) < player->m_LevelResults.size())
            best = player->m_LevelResults[std::size_t(result.m_Level)].m_Time;
    // A stored 0 means no time yet. With 95 stored and 80 just played, 80 is shown; with 60
    // stored, 60 stays. Nothing is written back to the player here.
    if (best == 0 || best > result.m_Time)
        best = result.m_Time;
    if (m_BestTimeCount)
        m_BestTimeCount->SetText(QOR::FormatTimeMMSS(float(best)));
    if (m_HintUseCount)
        m_HintUseCount->SetText(QOR::IntToWString(result.m_Hints));
}

// The choice has to be set before Hide, since OnHidden acts on it. Clicks from other senders leave
// the window open.
void CEndLevelWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (event.type != QOR::EVENT_CLICK || !sender || !scene)
        return;
    const std::string& name = sender->GetName();
    if (name == "menu_button")
        m_Choice = CHOICE_MAP;
    else if (name == "restart_button")
        m_Choice = CHOICE_RESTART;
    else if (name == "next_level_button")
        m_Choice = scene->GetLevelNumber() == LevelsCount() ? CHOICE_MAP : CHOICE_NEXT;
    else
        return;
    Hide();
}

void CEndLevelWindow::OnHidden()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene)
        return;
    switch (m_Choice)
    {
    case CHOICE_NEXT:
    {
        CQuiltorasPlayer* player = GetCurrentPlayer();
        // A destruction pending for this level sends the player to the map even though next was
        // chosen. Without a player the next level is used.
        const bool clearing = player && player->IsDestructionPending(scene->GetLevelNumber());
        scene->FadeOut(clearing ? &CSceneQuiltoraGame::OnGoToMap : &CSceneQuiltoraGame::OnNextLevel);
        break;
    }
    case CHOICE_RESTART:
        scene->FadeOut(&CSceneQuiltoraGame::OnRestartLevel);
        break;
    case CHOICE_MAP:
        scene->FadeOut(&CSceneQuiltoraGame::OnGoToMap);
        break;
    // Covers CHOICE_NONE: a window hidden without a button press starts no fade.
    default:
        break;
    }
}
} // namespace quiltoras

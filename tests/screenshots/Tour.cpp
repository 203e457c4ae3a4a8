/*
 * Drives a real game through its screens for the picture tests. Begin builds and starts a harness,
 * and NewPlayer, OpenTitle and OpenLevel bring it to a known state; the rest find objects by name,
 * move the mouse over them and step the game until a window or state is reached. All of it works
 * on m_Game, so Begin has to be called first. Helpers that return bool report a failure without
 * raising it, and the caller has to assert on the result.
 */
#include "Tour.h"

#include "QOR/gui/CWindowObject.h"
#include "QOR/player/CPlayerManager.h"
#include "quiltoras/CPatch.h"
#include "quiltoras/CTape.h"
#include "quiltoras/CTutorialWindow.h"
#include "title/CSceneTitle.h"
#include "win32/TestHooks.h"

#include <cmath>
#include <filesystem>

namespace tour
{
using qortest::GameHarness;

GameHarness& Tour::Begin(const std::string& startScene, const std::function<void(GameHarness&)>& prepare)
{
    // Destroys the old game first; the assignment alone would build the new one while the old was
    // still alive.
    m_Game.reset();
    m_Game = std::make_unique<GameHarness>();
    m_Game->SetConfig("locale", "string", GetParam());
    if (!startScene.empty())
        m_Game->SetStartScene(startScene);
    // Configuration, start scene and this callback all come before Start, so the game sees them
    // from its first step.
    if (prepare)
        prepare(*m_Game);
    m_Game->Start();
    m_Game->Step();
    return *m_Game;
}

void Tour::Shot(const std::string& name)
{
    const std::filesystem::path path =
        std::filesystem::path(QOR_BINARY_DIR) / "screenshots" / GetParam() / (name + ".png");
    // An empty result means no picture was written. EXPECT lets the tour go on to its other
    // pictures.
    EXPECT_FALSE(m_Game->SaveScreenshot(path.string()).empty()) << name;
}

quiltoras::CQuiltorasPlayer* Tour::NewPlayer(const std::wstring& name, int completed, int stars)
{
    QOR::CPlayerManager& players = Game().Engine().m_PlayerManager;
    players.CreatePlayer(name);
    auto* player = quiltoras::GetCurrentPlayer();
    player->m_ShowStartCinematic = true;
    player->m_IsChooseGameMode = true;
    // Results are indexed by level number, so entry 0 is left alone, and a count beyond the table
    // stops at its end.
    for (int level = 1; level <= completed && level < int(player->m_LevelResults.size()); ++level)
    {
        quiltoras::CLevelResult& result = player->m_LevelResults[std::size_t(level)];
        result.m_Level = level;
        // With stars at 3 the results vary: levels 1, 2 and 3 get 2, 3 and 1. A lower value gives
        // every level that same number.
        result.m_Stars = 1 + (level * 7 + stars) % 3;
        if (stars < 3)
            result.m_Stars = stars;
        result.m_Time = 60 + level;
    }
    // The clearings of the levels won were seen.
    player->ResetDestructions();
    for (auto& [level, seen] : player->m_Destructions)
        seen = level <= completed;
    players.SaveCurrent();
    return player;
}

void Tour::OpenTitle()
{
    Game().Engine().m_SceneManager.ShowScene("scene_title");
    Game().StepUntil([] { return game::g_TitleScene && !game::g_TitleScene->IsBusy(); }, 3000);
    Game().StepFor(200);
}

// A name that is missing, is not a window, or belongs to a window still opening or closing counts
// as not shown.
bool Tour::Shown(const std::string& name)
{
    auto* window = dynamic_cast<QOR::CWindowObject*>(Game().FindAnywhere(name));
    return window && window->GetState() == QOR::CWindowObject::STATE_SHOWN;
}

bool Tour::WaitShown(const std::string& name, DWORD maxMs)
{
    return Game().StepUntil([&] { return Shown(name); }, maxMs, 40);
}

bool Tour::Click(const std::string& name)
{
    QOR::CBaseObject* object = Game().FindAnywhere(name);
    if (!object)
        return false;
    const POINT at = Game().CentreOf(object);
    // A move that leaves a hovered object is taken by it: come over first.
    Game().Host().MouseMove(at.x + 2, at.y + 2);
    Game().Step();
    Game().ClickAt(at);
    return true;
}

// Searches inside the given window only, because names such as "no", "close" and "ok_button" occur
// in more than one window.
bool Tour::ClickIn(const std::string& window, const std::string& button)
{
    if (!WaitShown(window))
        return false;
    QOR::CBaseObject* object = Game().FindAnywhere(window);
    object = object ? object->GetChild(button, true) : nullptr;
    if (!object)
        return false;
    const POINT at = Game().CentreOf(object);
    Game().Host().MouseMove(at.x + 2, at.y + 2);
    Game().Step();
    Game().ClickAt(at);
    return true;
}

quiltoras::CSceneQuiltoraGame* Tour::OpenLevel(int number)
{
    quiltoras::CSceneQuiltoraGame* scene = quiltoras::g_LevelScene;
    if (!scene)
        return nullptr;
    int n = number;
    // The event carries the address of n and not its value, so n must live while it is read; it
    // does until this function returns.
    scene->DispatchEvent(QOR::Event("load_level", reinterpret_cast<intptr_t>(&n)), nullptr);
    if (!WaitShown("StartLevelWindow", 6000))
        return nullptr;
    return scene;
}

bool Tour::WaitPlaying(DWORD maxMs)
{
    return Game().StepUntil(
        [] {
            return quiltoras::g_LevelScene && quiltoras::g_LevelScene->GetState() == quiltoras::SCENE_PLAYING;
        },
        maxMs, 40);
}

void Tour::Wind(DWORD ms)
{
    QOR::CGameEngine& engine = Game().Engine();
    // Passes time in slices of 40 ms and rounds up: 90 ms become three slices, 120 ms. The engine
    // is updated directly, and one full step follows at the end. While the engine is paused the
    // clock still moves but nothing is updated.
    for (DWORD passed = 0; passed < ms; passed += 40)
    {
        Game().Host().DispatchAll();
        win32::AdvanceManualTime(40);
        if (!engine.m_Paused)
            engine.Update();
    }
    Game().Step();
}

// Drags the patch in the first slot to its place and is true only if it settled there. It is false
// at once when there is no level or the tape is empty.
bool Tour::PlaceOne()
{
    quiltoras::CSceneQuiltoraGame* level = quiltoras::g_LevelScene;
    quiltoras::CTape* tape = level ? level->GetTape() : nullptr;
    if (!tape || tape->GetUsedSlots() == 0)
        return false;
    // Kept from before the drag, since the first slot may hold another patch afterwards.
    const int id = tape->GetSlotPatch(0);
    quiltoras::CPatch* patch = level->GetPatch(id);
    QOR::Vector place = patch->GetPlacePosition();
    if (level->IsTurnedLevel())
    {
        // The table turned to the patch's own angle first.
        TurnTo(patch->GetAngle());
        // Turns the place by the table's angle about the workspace origin, after TurnTo so that
        // the angle is the final one. At 90 degrees (10, 0) becomes (0, 10).
        const float radians = float(level->GetWorkspaceAngle()) * 3.14159265f / 180.0f;
        const float c = std::cos(radians), s = std::sin(radians);
        place = QOR::Vector(place.x * c - place.y * s, place.y * c + place.x * s, 0.0f);
    }
    const POINT from = Game().CentreOf(tape->GetSlotObject(0));
    const POINT to = Game().ToWindow(level->GetWorkspaceOrigin() + place);
    Game().Host().MouseMove(from.x + 3, from.y + 3);
    Game().Step();
    Game().Drag(from, to, 10);
    Game().StepFor(400, 40);
    return level->GetPatch(id)->GetState() == quiltoras::PATCH_SETTLED;
}

// Checks nothing itself: the level must exist, the tape must hold a patch, and the point must be
// away from that patch's own place.
void Tour::DropWrong(const QOR::Vector& at)
{
    quiltoras::CTape* tape = quiltoras::g_LevelScene->GetTape();
    const POINT from = Game().CentreOf(tape->GetSlotObject(0));
    Game().Host().MouseMove(from.x + 3, from.y + 3);
    Game().Step();
    Game().Drag(from, Game().ToWindow(at), 10);
    Game().StepFor(400, 40);
}

void Tour::TurnTo(int angle)
{
    quiltoras::CSceneQuiltoraGame* level = quiltoras::g_LevelScene;
    for (int guard = 0; guard < 8 && level->GetWorkspaceAngle() != angle; ++guard)
    {
        // The way round to the right, from 0 to 359. From 0 to 270 it is 270, so the table turns
        // left; from 270 to 0 it is 90, so it turns right. A half turn goes right.
        const int ahead = (angle - level->GetWorkspaceAngle() + 360) % 360;
        Click(ahead <= 180 ? "rotate_right_btn" : "rotate_left_btn");
        // Waits for each turn to finish, so that the angle is read and the next click made at
        // rest.
        WaitPlaying();
    }
}

bool Tour::StepReady(quiltoras::CTutorialWindow* tutorial)
{
    return Game().StepUntil(
        [&]
        {
            // Each step has a panel for either hand, and only the one in use is looked at. It
            // counts as ready at full alpha, so pictures do not catch it fading in.
            const bool leftHand = quiltoras::g_LevelScene->IsLeftHand();
            QOR::CBaseObject* panel = tutorial->GetStepPanel(tutorial->GetCurrentStep(), leftHand);
            return tutorial->GetState() == QOR::CWindowObject::STATE_SHOWN && !tutorial->IsBusy() && panel &&
                   panel->IsVisible() && panel->GetOwnColor().a >= 255.0f;
        },
        4000, 40);
}

bool Tour::AnswerUpTo(const std::string& window, DWORD maxMs)
{
    // The wanted window is tested before the trophies. Each answered trophy also uses up 40 ms of
    // the limit, so the loop ends even if that window keeps coming back.
    for (DWORD waited = 0; waited < maxMs; waited += 40)
    {
        if (Shown(window))
            return true;
        if (Shown("TrophyWindow"))
        {
            ClickIn("TrophyWindow", "ok_button");
            continue;
        }
        Game().Step(40);
    }
    return false;
}

// GoogleTest builds the test's name from this and takes letters and digits, so a locale such as
// "pt-BR" would need its hyphen removed.
std::string LocaleName(const testing::TestParamInfo<std::string>& info)
{
    return info.param;
}
} // namespace tour

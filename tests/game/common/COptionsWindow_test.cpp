// The options window applies each change at once and saves the profile: full
// screen follows the engine's small-desktop rule, volumes go to their sound
// groups and are stored without drifting, flags the level needs are saved at once.
#include "common/COptionsWindow.h"

#include "QOR/gui/CCheckBoxObject.h"
#include "QOR/gui/CCursorObject.h"
#include "QOR/gui/CSliderObject.h"
#include "QOR/player/CPlayerManager.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "support/ProbeScene.h"

#include <gtest/gtest.h>

namespace
{
using game::COptionsWindow;
using qortest::GameHarness;
using qortest::ProbeScene;

// A started game with a probe scene and one player, which lets a test open and close the options
// window repeatedly. Close does not reset options, so Box and Slider are meant for use between
// Open and Close.
struct OptionsStage
{
    GameHarness game;
    ProbeScene* scene = nullptr;
    COptionsWindow* options = nullptr;

    explicit OptionsStage(const GameHarness::Options& o = GameHarness::Options()) : game(o)
    {
        game.Start();
        scene = qortest::OpenProbeScene(game);
        // This first player is the one Saved later looks up in slot 0.
        game.Engine().m_PlayerManager.CreatePlayer(L"Anna");
    }
    QOR::CBasePlayer* Player() { return game.Engine().m_PlayerManager.GetCurrentPlayer(); }
    void Open()
    {
        options = new COptionsWindow("optionsWindow");
        options->Init(COptionsWindow::SOURCE_TITLE);
        scene->AddChild(options);
        options->Show();
        game.StepFor(300);
    }
    void Close()
    {
        // An ASSERT that fails here leaves only Close, not the calling test, which then runs on
        // with the window still open.
        ASSERT_TRUE(game.ClickObject("optionsWindow/close_btn"));
        game.StepFor(300);
        ASSERT_EQ(scene->GetChild("optionsWindow"), nullptr);
    }
    QOR::CCheckBoxObject* Box(const char* name)
    {
        return dynamic_cast<QOR::CCheckBoxObject*>(options->GetChild(name));
    }
    QOR::CSliderObject* Slider(const char* name)
    {
        return dynamic_cast<QOR::CSliderObject*>(options->GetChild(name));
    }
    // Reads the profiles back from storage into the caller's store. The returned player belongs to
    // that store: a second call with the same store replaces the manager and invalidates the
    // pointer from the first.
    QOR::CBasePlayer* Saved(std::unique_ptr<QOR::CPlayerManager>& store)
    {
        store = game.SavedProfiles();
        return store->GetSlot(0);
    }
};

// The table holds both borders: 1152 wide or 800 high is still too small, while 1153x801 at 96 dpi
// is enough. Dots per inch count too: 1920x1080 at 144 dpi amounts to 1280x720 at 96 dpi, as does
// 1600x900 at 120 dpi, and both stay in full screen.
TEST(COptionsWindow, LeavingFullScreenFollowsTheSmallDesktopRule)
{
    struct Case
    {
        int width, height, dpi;
        bool windowed;
    };
    const Case cases[] = {
        {1152, 864, 96, false}, {1280, 800, 96, false},  {1920, 1080, 144, false},
        {1920, 1080, 96, true}, {1600, 900, 120, false}, {1153, 801, 96, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "@" << c.dpi);
        GameHarness::Options o;
        o.engine.desktopWidth = c.width;
        o.engine.desktopHeight = c.height;
        o.engine.desktopDpi = c.dpi;
        OptionsStage s(o);
        // The engine and the profile are set alike, so that the box starts ticked whichever of
        // them it is read from.
        s.game.Engine().SetFullscreen(true);
        s.Player()->m_Fullscreen = true;
        s.Open();
        ASSERT_TRUE(s.Box("fullscreen")->IsChecked());
        ASSERT_TRUE(s.game.ClickObject("optionsWindow/fullscreen"));
        // On a small desktop the click is turned down: the engine stays in full screen, a message
        // opens inside the options window and the box is ticked again.
        EXPECT_EQ(s.game.Engine().m_Fullscreen, !c.windowed);
        EXPECT_EQ(s.options->GetChild("ResolutionConfirm") != nullptr, !c.windowed);
        EXPECT_EQ(s.Box("fullscreen")->IsChecked(), !c.windowed);
        if (!c.windowed)
        {
            s.game.StepFor(300);
            s.game.SaveScreenshot("options_resolution");
            ASSERT_TRUE(s.game.ClickObject("optionsWindow/ResolutionConfirm/ok"));
            s.game.StepFor(300);
            ASSERT_EQ(s.options->GetChild("ResolutionConfirm"), nullptr);
        }
        s.Close();
        std::unique_ptr<QOR::CPlayerManager> store;
        // The profile keeps the mode that came out of the click, not the one asked for.
        EXPECT_EQ(s.Saved(store)->m_Fullscreen, !c.windowed);
    }
}

// Profiles hold volumes as percentages and sliders as fractions, so 13 becomes 0.13, which a float
// can't hold exactly. Three rounds of opening and closing would let a rounding error from
// converting back add up.
TEST(COptionsWindow, VolumesReachTheirGroupsAndAreStoredWithoutDrift)
{
    OptionsStage s;
    s.Player()->m_MusicVolume = 13.0f;
    s.Player()->m_SoundVolume = 7.0f;
    for (int i = 0; i < 3; ++i)
    {
        s.Open();
        EXPECT_NEAR(s.Slider("slider_music")->GetValue(), 0.13f, 1e-5f);
        EXPECT_NEAR(s.Slider("slider_sound")->GetValue(), 0.07f, 1e-5f);
        s.Close();
        // Compared exactly on purpose: a window closed without a drag must leave the very same
        // number behind.
        EXPECT_EQ(s.Player()->m_MusicVolume, 13.0f);
        EXPECT_EQ(s.Player()->m_SoundVolume, 7.0f);
    }

    // A drag of the sound knob to 0.8 of the track: heard at the drag's end, saved on close.
    s.Open();
    QOR::CSliderObject* sound = s.Slider("slider_sound");
    // The slider's position is the middle of its track, so a point 0.3 of the width to its right
    // lies at 0.5 + 0.3 = 0.8, or 80 percent.
    const QOR::Vector at = sound->GetWorldTransform().position;
    const float width = sound->GetSize().x;
    // PlayCount is a running total, so the drag's click is seen as a rise over this value.
    const int clicks = s.game.PlayCount("button_click");
    s.game.Drag(s.game.CentreOf(sound->GetKnob()), s.game.ToWindow(QOR::Vector(at.x + width * 0.3f, at.y)));
    // The tolerance is there because the mouse moves in whole window pixels and can't hit 0.8 of
    // the track exactly.
    EXPECT_NEAR(s.Player()->m_SoundVolume, 80.0f, 0.5f);
    EXPECT_GT(s.game.PlayCount("button_click"), clicks);
    s.Close();
    std::unique_ptr<QOR::CPlayerManager> store;
    EXPECT_NEAR(s.Saved(store)->m_SoundVolume, 80.0f, 0.5f);
    // Dragging one slider must not touch the other volume.
    EXPECT_EQ(s.Saved(store)->m_MusicVolume, 13.0f);
}

TEST(COptionsWindow, FlagsTakeEffectAndTheLevelsOnesAreSavedAtOnce)
{
    OptionsStage s;
    s.Player()->m_CustomCursor = true;
    s.Open();
    ASSERT_TRUE(s.Box("custom_cursor")->IsChecked());
    ASSERT_TRUE(s.game.ClickObject("optionsWindow/custom_cursor"));
    EXPECT_FALSE(s.Player()->m_CustomCursor);
    // The engine's cursor follows the flag at the click, while the window is still open.
    EXPECT_FALSE(s.game.Engine().m_Cursor->IsVisible());

    ASSERT_TRUE(s.game.ClickObject("optionsWindow/left_hand"));
    ASSERT_TRUE(s.game.ClickObject("optionsWindow/without_time"));
    // The profiles are read back with the window still open, so these two flags must have been
    // saved by the clicks themselves and not by closing.
    std::unique_ptr<QOR::CPlayerManager> store;
    // Both flags are members of the game's own player class, hence the cast from the base player.
    auto* saved = dynamic_cast<quiltoras::CQuiltorasPlayer*>(s.Saved(store));
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->m_LeftHand);
    EXPECT_TRUE(saved->m_WithoutTime);
}

// Opened from a level's pause window: the left hand flips the level at once;
// a changed relaxed mode restarts the level on close and takes the pause
// window with it, an unchanged one (or any change in the time throw) does not.
TEST(COptionsWindow, FromALevelItAppliesTheLeftHandAndRestartsOnAChangedMode)
{
    struct Case
    {
        int toggles;
        bool timeThrow;
        bool restarts;
    };
    // Two toggles bring the mode back to what it was when the window opened, so what counts is the
    // difference between opening and closing, not that the box was clicked.
    for (const Case& c : {Case{1, false, true}, Case{2, false, false}, Case{1, true, false}})
    {
        SCOPED_TRACE(testing::Message() << c.toggles << (c.timeThrow ? " time throw" : ""));
        GameHarness game;
        game.Start();
        game.Engine().m_PlayerManager.CreatePlayer(L"Anna");
        QOR::CSceneManager& scenes = game.Engine().m_SceneManager;
        scenes.ShowScene("scene_quiltora_game");
        // The event carries this variable's address as an integer, so it has to live until
        // DispatchEvent returns.
        int level = 2;
        scenes.GetScene("scene_quiltora_game")
            ->DispatchEvent(c.timeThrow ? QOR::Event("load_time_throw_level", 0)
                                        : QOR::Event("load_level", reinterpret_cast<intptr_t>(&level)),
                            nullptr);
        game.StepFor(1000);
        quiltoras::CSceneQuiltoraGame* scene = quiltoras::g_LevelScene;
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->IsTimeThrow(), c.timeThrow);
        // The first patch's address stands for the current deal. It is only compared later and not
        // dereferenced, because a restart may have freed the patch.
        const quiltoras::CPatch* firstPatch =
            scene->GetPatches().empty() ? nullptr : scene->GetPatches().front();

        // A plain window under the name PauseWindow plays the pause window's part; the options
        // window has to be its child for the restart to take both away.
        auto* pause = new game::CGameWindow("PauseWindow");
        scene->AddChild(pause);
        pause->Show();
        auto* options = new COptionsWindow("optionsWindow");
        options->Init(COptionsWindow::SOURCE_LEVEL);
        pause->AddChild(options);
        options->Show();
        game.StepFor(300);

        // The starting side is read rather than assumed; the check after the click asks only that
        // the level has switched, before anything is closed.
        const bool leftHand = scene->IsLeftHand();
        ASSERT_TRUE(game.ClickObject("scene_quiltora_game/PauseWindow/optionsWindow/left_hand"));
        EXPECT_NE(scene->IsLeftHand(), leftHand);
        for (int i = 0; i < c.toggles; ++i)
            ASSERT_TRUE(game.ClickObject("scene_quiltora_game/PauseWindow/optionsWindow/without_time"));
        ASSERT_TRUE(game.ClickObject("scene_quiltora_game/PauseWindow/optionsWindow/close_btn"));
        game.StepFor(2000);
        // The pause window is gone exactly when the level restarts; otherwise the player comes
        // back to it.
        EXPECT_EQ(scene->GetChild("PauseWindow") == nullptr, c.restarts);
        // A restart deals the level's patches anew.
        const quiltoras::CPatch* nowFirst =
            scene->GetPatches().empty() ? nullptr : scene->GetPatches().front();
        EXPECT_EQ(nowFirst != firstPatch, c.restarts);
    }
}

TEST(COptionsWindow, CreditsOpenOverItAndCloseAlone)
{
    OptionsStage s;
    s.Open();
    ASSERT_TRUE(s.game.ClickObject("optionsWindow/credits_btn"));
    s.game.StepFor(300);
    ASSERT_NE(s.options->GetChild("creditsWindow"), nullptr);
    ASSERT_TRUE(s.game.ClickObject("optionsWindow/creditsWindow/close"));
    s.game.StepFor(300);
    EXPECT_EQ(s.options->GetChild("creditsWindow"), nullptr);
    // Still being a child would not be enough: the options window must be back in its shown state
    // after the credits close.
    EXPECT_EQ(s.options->GetState(), QOR::CWindowObject::STATE_SHOWN);
    s.game.SaveScreenshot("options_window");
}
} // namespace

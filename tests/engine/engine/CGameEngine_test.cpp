/*
 * Drives the whole engine through a harness that feeds it clock steps, window messages and cursor
 * positions, then reads the engine's public fields. A step moves the clock and runs a turn, while
 * input tests post messages and dispatch them without needing a turn. The tests cover frame
 * timing, mouse mapping, full-screen switching, keyboard state, pausing and the ways the loop
 * ends. Most of them begin with a fully started engine, and tests of earlier stages drive the
 * harness by hand.
 */
#include "QOR/engine/CGameEngine.h"
#include "support/EngineHarness.h"
#include "win32/TestHooks.h"

#include <gtest/gtest.h>

namespace
{
using QOR::Vector;
using qortest::EngineHarness;

// A started engine whose start-up output is swallowed, so a test can begin with its own input.
struct Started
{
    // The comma expression starts the capture before the harness is constructed, since members are
    // initialised ahead of the constructor body. The body ends the capture after Start and drops
    // the text.
    explicit Started(EngineHarness::Options options = EngineHarness::Options())
        : harness((testing::internal::CaptureStdout(), options))
    {
        harness.Start();
        testing::internal::GetCapturedStdout();
    }
    EngineHarness harness;
    QOR::CGameEngine& engine() { return harness.Engine(); }
};

TEST(CGameEngine, OpensItsWindowAtTheWindowedSize)
{
    testing::internal::CaptureStdout();
    EngineHarness h;
    h.Init();
    h.Engine().RunStartUp(); // before Load applies the profile's full-screen setting
    testing::internal::GetCapturedStdout();
    struct
    {
        EngineHarness& harness;
        QOR::CGameEngine& engine() { return harness.Engine(); }
    } s{h};
    ASSERT_NE(s.harness.Window(), nullptr);
    RECT client{};
    ASSERT_TRUE(GetClientRect(s.harness.Window(), &client));
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
    wchar_t title[64];
    GetWindowTextW(s.harness.Window(), title, 64);
    EXPECT_STREQ(title, L"QOR: Game Engine");
    EXPECT_EQ(FindWindowW(QOR::COperatingSystem::kClassName, nullptr), s.harness.Window());
    EXPECT_EQ(s.engine().m_CurrentSize, Vector(1024, 768)); // the design size after the metrics
}

TEST(CGameEngine, FrameGateAndTimeStepCap)
{
    struct Case
    {
        const char* name;
        std::vector<DWORD> steps;
        std::vector<float> drawFlags;
        double totalTime;
    };
    // The factor is the single-precision 0.001 widened to double. It is about 4.7e-11 too large,
    // so over 32 ms a plain 0.001 would miss by about 1.5e-9 and fail the 1e-9 tolerance below.
    const double ms = double(0.001f);
    // A turn draws once the gathered time is above 16 ms. With 8 ms turns the sums are 8, 16 and
    // 24, so the third draws and the fourth starts again from zero. The cap applies at 40 ms
    // because 40 times 0.001f lands just above 0.04f, while 39 ms stays below it.
    const Case cases[] = {
        {"8 ms turns", {8, 8, 8, 8}, {0, 0, 1, 0}, 32 * ms},
        {"one huge step", {200}, {1}, double(0.04f)},
        {"zero steps", {0, 0, 0}, {0, 0, 0}, 0.0},
        {"exactly 16 ms", {16, 1}, {0, 1}, 17 * ms},
        {"17 ms", {17}, {1}, 17 * ms},
        {"39 ms is not capped", {39}, {1}, 39 * ms},
        {"40 ms meets the single-precision cap", {40}, {1}, double(0.04f)},
        {"41 ms is", {41}, {1}, double(0.04f)},
        {"tiny steps", std::vector<DWORD>(17, 1), std::vector<float>(16, 0.0f), 17 * ms},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Started s;
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            s.harness.Step(c.steps[i]);
            // A case may list fewer flags than steps; "tiny steps" leaves its seventeenth turn to
            // the next test.
            if (i < c.drawFlags.size())
            {
                EXPECT_EQ(s.engine().m_DrawFlag, c.drawFlags[i]) << "turn " << i;
            }
            EXPECT_LE(s.engine().m_TimeStep, double(0.04f));
        }
        // The total adds the capped steps, so one 200 ms turn counts as 0.04 s.
        EXPECT_NEAR(s.engine().m_TotalTime, c.totalTime, 1e-9);
    }
}

TEST(CGameEngine, TinyStepsDrawOnTheSeventeenthMillisecond)
{
    Started s;
    for (int i = 0; i < 16; ++i)
        s.harness.Step(1);
    EXPECT_EQ(s.engine().m_DrawFlag, 0.0f);
    s.harness.Step(1);
    EXPECT_EQ(s.engine().m_DrawFlag, 1.0f);
    // Drawing clears the accumulator completely; the time beyond 16 ms is not carried over.
    EXPECT_EQ(s.engine().m_DrawAccumulator, 0.0f);
}

TEST(CGameEngine, MouseMapsClientPixelsToLayoutCoordinates)
{
    struct Case
    {
        int px, py;
        float x, y;
    };
    // In the 1024 x 768 window the origin is the centre: x = px - 512 and y = py - 384. Only y is
    // limited, to -384..384, so (2000, 900) gives 1488 and 384 instead of 516, and (-10, -500)
    // gives -522 and -384.
    const Case cases[] = {
        {0, 0, -512, -384},     {1023, 767, 511, 383},   {512, 384, 0, 0},
        {2000, 900, 1488, 384}, {-10, -500, -522, -384},
    };
    Started s;
    s.engine().SetFullscreen(false);
    for (const Case& c : cases)
    {
        s.harness.MouseMove(c.px, c.py);
        s.harness.DispatchAll();
        EXPECT_EQ(s.engine().m_MousePos, Vector(c.x, c.y)) << c.px << "," << c.py;
    }
}

TEST(CGameEngine, FullScreenMapsTheCursorEveryTurn)
{
    EngineHarness::Options o;
    o.desktopWidth = 1366;
    o.desktopHeight = 768;
    Started s(o);
    s.engine().SetFullscreen(true);
    // The 1366-pixel screen is 342 wider than the 1024-pixel layout, which leaves 171 on each
    // side.
    EXPECT_FLOAT_EQ(s.engine().m_DisplayMetrics.GetLetterboxX(), -171.0f);
    SetCursorPos(0, 400);
    // No mouse message is posted through the harness; the turn itself picks up the cursor. Half
    // the screen is 683 x 384, so (0, 400) becomes (-683, 16).
    s.harness.Turn(5);
    EXPECT_EQ(s.engine().m_MousePos, Vector(-683, 16));
    SetCursorPos(1365, 767);
    s.harness.Turn(5);
    EXPECT_EQ(s.engine().m_MousePos, Vector(682, 383));
}

TEST(CGameEngine, F8TogglesFullScreenOnRelease)
{
    Started s;
    s.engine().SetFullscreen(false); // the default profile starts in full screen
    s.harness.KeyDown(VK_F8);
    s.harness.DispatchAll();
    // Pressing the key only records its state; the switch waits for the release.
    EXPECT_FALSE(s.engine().m_Fullscreen);
    EXPECT_EQ(s.engine().m_KeyStates[VK_F8], 1);
    s.harness.KeyUp(VK_F8);
    s.harness.DispatchAll();
    EXPECT_TRUE(s.engine().m_Fullscreen);
    EXPECT_EQ(s.engine().m_KeyStates[VK_F8], 0);
    EXPECT_EQ(s.engine().m_DisplayMetrics.GetWindowSize(), Vector(1920, 1080));
    RECT client{};
    GetClientRect(s.harness.Window(), &client);
    EXPECT_EQ(client.right, 1920);
    EXPECT_EQ(client.bottom, 1080);
    s.harness.PressKey(VK_F8);
    s.harness.DispatchAll();
    EXPECT_FALSE(s.engine().m_Fullscreen);
    EXPECT_EQ(s.engine().m_DisplayMetrics.GetWindowSize(), Vector(1024, 768));
    GetClientRect(s.harness.Window(), &client);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
}

TEST(CGameEngine, SmallScreensRefuseWindowedMode)
{
    struct Case
    {
        int w, h, dpi;
        bool staysFullscreen;
    };
    // Windowed mode needs a width above 1152 and a height above 800 after scaling to 96 DPI. At
    // 120 DPI, 1600 x 1000 becomes 1280 x 800 and is refused for its height. 1153 x 801 passes by
    // one pixel each way.
    const Case cases[] = {
        {1280, 800, 96, true},                            // height 800 is not above 800
        {1280, 801, 96, false},  {1600, 1000, 120, true}, // counts as 1280 x 800
        {1920, 1080, 144, true}, // counts as 1280 x 720; a whole-number DPI ratio would say 1920 x 1080
        {1920, 1080, 96, false}, {1153, 801, 96, false},  {1152, 900, 96, true},
    };
    for (const Case& c : cases)
    {
        EngineHarness::Options o;
        o.desktopWidth = c.w;
        o.desktopHeight = c.h;
        o.desktopDpi = c.dpi;
        Started s(o);
        s.engine().SetFullscreen(true);
        QOR::CBasePlayer* player = s.engine().m_PlayerManager.GetCurrentPlayer();
        ASSERT_NE(player, nullptr);
        // Start the profile at the opposite value, so that true below can only have been written
        // back by the refused switch.
        player->m_Fullscreen = false;
        s.engine().SetFullscreen(false);
        EXPECT_EQ(s.engine().m_Fullscreen, c.staysFullscreen) << c.w << "x" << c.h << "@" << c.dpi;
        EXPECT_EQ(player->m_Fullscreen, c.staysFullscreen); // the profile learns it too
        // The window size stays in real pixels: the DPI scaling decides whether windowed mode is
        // allowed but does not change the full-screen size.
        Vector expected = c.staysFullscreen ? Vector(float(c.w), float(c.h)) : Vector(1024, 768);
        EXPECT_EQ(s.engine().m_DisplayMetrics.GetWindowSize(), expected);
    }
}

TEST(CGameEngine, KeysSetStatesAndTypedText)
{
    Started s;
    s.harness.KeyDown('A');
    s.harness.DispatchAll();
    EXPECT_EQ(s.engine().m_TypedText, L"a");
    EXPECT_EQ(s.engine().m_KeyStates[int('A')], 1);
    // Bits 16 to 23 of lParam carry the scan code of a key message.
    s.harness.Post(WM_KEYDOWN, VK_SHIFT, LPARAM(0x2A) << 16);
    s.harness.DispatchAll();
    EXPECT_EQ(s.engine().m_TypedText, L"a"); // Shift alone types nothing
    EXPECT_EQ(s.engine().m_KeyStates[VK_SHIFT], 1);
    s.harness.KeyDown('B');
    s.harness.DispatchAll();
    // The text is replaced by each typed character, not appended, so this is "B" and not "aB". It
    // is a capital because Shift is still down.
    EXPECT_EQ(s.engine().m_TypedText, L"B");
    s.harness.KeyDown(VK_BACK);
    s.harness.DispatchAll();
    EXPECT_EQ(s.engine().m_TypedText, L"\b");
    s.harness.KeyUp('A');
    s.harness.DispatchAll();
    EXPECT_EQ(s.engine().m_KeyStates[int('A')], 0);
    // System keys take the default path.
    s.harness.Post(WM_SYSKEYDOWN, 'C', LPARAM(1) << 29);
    s.harness.DispatchAll();
    EXPECT_EQ(s.engine().m_KeyStates[int('C')], 0);
    EXPECT_EQ(s.engine().m_TypedText, L"\b");
}

TEST(CGameEngine, WheelAndClose)
{
    Started s;
    s.harness.Wheel(-2);
    s.harness.DispatchAll();
    // Two notches towards the user, at 120 units a notch.
    EXPECT_EQ(s.engine().m_WheelDelta, -240.0f);
    s.harness.Post(WM_CLOSE);
    // WM_CLOSE sets the engine's quit flag, but the turn that handles it still returns true.
    // WM_QUIT, tested further down, works the other way round: the turn returns false and the flag
    // stays clear.
    EXPECT_TRUE(s.harness.Turn(1));
    EXPECT_TRUE(s.engine().m_Quit);
    s.engine().m_OS->RunMessageLoop(); // returns at once once quit is set
}

TEST(CGameEngine, InactiveTurnsNeitherUpdateNorCountTheirTime)
{
    Started s;
    s.harness.Step(10);
    double before = s.engine().m_TotalTime;
    s.harness.Post(WM_ACTIVATEAPP, FALSE);
    s.harness.Turn(5);
    EXPECT_TRUE(s.engine().m_Paused);
    // Ten seconds pass while paused. They must neither count now nor arrive as one large step
    // after activation, where only the 3 ms step may be added.
    for (int i = 0; i < 10; ++i)
        s.harness.Turn(1000);
    EXPECT_EQ(s.engine().m_TotalTime, before);
    s.harness.Post(WM_ACTIVATEAPP, TRUE);
    s.harness.DispatchAll();
    EXPECT_FALSE(s.engine().m_Paused);
    s.harness.Step(3);
    EXPECT_NEAR(s.engine().m_TotalTime - before, 3 * double(0.001f), 1e-9);
}

TEST(CGameEngine, SystemCursorHiddenOverTheClientWhileTheCustomOneIsUsed)
{
    Started s;
    QOR::CBasePlayer* player = s.engine().m_PlayerManager.GetCurrentPlayer();
    ASSERT_NE(player, nullptr);
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    for (bool custom : {true, false})
    {
        player->m_CustomCursor = custom;
        SendMessageW(s.harness.Window(), WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // SetCursor returns the cursor that was set before, which shows what WM_SETCURSOR left:
        // null when hidden, otherwise the arrow. The call also restores the arrow for the next
        // round.
        EXPECT_EQ(SetCursor(arrow), custom ? nullptr : arrow);
    }
}

TEST(CGameEngine, LoopEndsOnTheQuitMessage)
{
    Started s;
    PostQuitMessage(0);
    EXPECT_FALSE(s.harness.Turn(1));
    EXPECT_FALSE(s.engine().m_Quit);
}
} // namespace

namespace
{
// The configuration must be on disk before Init, which is enough to read the locale; Start is not
// needed. A later SetLocale overrides the configured value.
TEST(CGameEngine, LocaleComesFromTheConfigurationUntilSet)
{
    testing::internal::CaptureStdout();
    qortest::EngineHarness h;
    h.WriteResource("xml/config.xml",
                    "<config><element id=\"locale\" type=\"string\" value=\"de\"/></config>");
    h.Init();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(h.Engine().m_DisplayMetrics.GetLocale(), "de");
    h.Engine().m_DisplayMetrics.SetLocale("fr");
    EXPECT_EQ(h.Engine().m_DisplayMetrics.GetLocale(), "fr");
}
} // namespace

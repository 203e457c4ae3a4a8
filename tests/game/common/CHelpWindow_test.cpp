// The help window's pages turn by arrows and drags within their range, a
// close during a turn leaves nothing behind, mouse moves pass through it, and
// drawing its clipped pages gives the frame's clip back to what follows.
#include "common/CHelpWindow.h"

#include "QOR/gui/CButtonObject.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/CLabelObject.h"
#include "support/ProbeScene.h"

#include <gtest/gtest.h>

namespace
{
using game::CHelpWindow;
using qortest::GameHarness;
using qortest::ProbeScene;

struct HelpStage
{
    GameHarness game;
    ProbeScene* scene = nullptr;
    CHelpWindow* help = nullptr;

    HelpStage()
    {
        game.Start();
        scene = qortest::OpenProbeScene(game);
        help = new CHelpWindow("HelpWindow");
        help->Init();
        scene->AddChild(help);
        help->Show();
        game.StepFor(300);
    }
    float PagesX() { return help->GetChild("pages_container")->GetPosition().x; }
    std::wstring Label() { return dynamic_cast<QOR::CLabelObject*>(help->GetChild("page_label"))->GetText(); }
    // A drag on empty space inside the window (below the page text, above the buttons).
    void DragBy(int dx)
    {
        POINT from = game.ToWindow(QOR::Vector(dx < 0 ? 150.0f : -150.0f, 170.0f));
        game.Drag(from, POINT{from.x + dx, from.y});
    }
    void GoToPage(int page)
    {
        while (help->GetPage() < page)
        {
            game.ClickObject("HelpWindow/right");
            game.StepFor(600);
        }
    }
};

TEST(CHelpWindow, DragsTurnOnePageOnlyPastTheTurnDistanceAndWithinThePages)
{
    struct Case
    {
        int startPage;
        int dx;
        int page;
        bool atOnce; // back at rest straight after the release
        DWORD settle;
    };
    const Case cases[] = {
        {1, -3, 1, true, 0},     // a click: back at once
        {1, -60, 1, false, 220}, // snaps back within 0.2 s
        {1, -150, 2, false, 520}, {2, 150, 1, false, 520},
        {1, 150, 1, true, 0},  // nothing before page 1: the pages never moved
        {5, -150, 5, true, 0}, // nothing after page 5: the pages never moved
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "page " << c.startPage << " drag " << c.dx);
        HelpStage s;
        s.GoToPage(c.startPage);
        const float resting = -800.0f * float(c.startPage - 1);
        ASSERT_FLOAT_EQ(s.PagesX(), resting);
        s.DragBy(c.dx);
        EXPECT_EQ(s.help->GetPage(), c.page);
        if (c.atOnce)
        {
            EXPECT_FLOAT_EQ(s.PagesX(), resting);
            EXPECT_FALSE(s.help->IsMoving());
        }
        else
        {
            EXPECT_TRUE(s.help->IsMoving());
            s.game.StepFor(c.settle);
            EXPECT_FALSE(s.help->IsMoving());
            EXPECT_FLOAT_EQ(s.PagesX(), -800.0f * float(c.page - 1));
        }
        EXPECT_EQ(s.Label(), std::to_wstring(c.page) + L"/5");
    }
}

TEST(CHelpWindow, ArrowsStopAtTheEndsAndWaitForARunningTurn)
{
    HelpStage s;
    EXPECT_EQ(s.Label(), L"1/5");
    EXPECT_TRUE(s.help->GetChild("left")->IsDisabled());
    ASSERT_TRUE(s.game.ClickObject("HelpWindow/right"));
    ASSERT_TRUE(s.help->IsMoving());
    s.game.ClickObject("HelpWindow/right"); // during the turn
    s.game.StepFor(600);
    EXPECT_EQ(s.help->GetPage(), 2);
    EXPECT_FALSE(s.help->GetChild("left")->IsDisabled());
    s.GoToPage(5);
    EXPECT_EQ(s.Label(), L"5/5");
    EXPECT_TRUE(s.help->GetChild("right")->IsDisabled());
    s.game.ClickObject("HelpWindow/right");
    s.game.StepFor(600);
    EXPECT_EQ(s.help->GetPage(), 5);
}

TEST(CHelpWindow, ClosingDuringATurnLeavesTheOwnerWorking)
{
    HelpStage s;
    s.DragBy(-150);
    ASSERT_TRUE(s.help->IsMoving());
    ASSERT_TRUE(s.game.ClickObject("HelpWindow/close"));
    s.game.StepFor(1000);
    EXPECT_EQ(s.scene->GetChild("HelpWindow"), nullptr);
    EXPECT_FALSE(s.scene->IsDead());
    EXPECT_EQ(s.game.Engine().m_TweenManager.GetRunningCount(), 0u);
}

TEST(CHelpWindow, MouseMovesReachTheObjectsBelow)
{
    GameHarness game;
    game.Start();
    ProbeScene* scene = qortest::OpenProbeScene(game);
    auto* below = new QOR::CButtonObject("below");
    below->SetAtlasTextures("btn_small");
    below->SetPositionF(0.0f, 170.0f, 0.0f);
    scene->AddChild(below);
    auto* help = new CHelpWindow("HelpWindow");
    help->Init();
    scene->AddChild(help);
    help->Show();
    game.StepFor(300);
    game.Host().MouseMove(game.ToWindow(QOR::Vector(0.0f, 170.0f)).x,
                          game.ToWindow(QOR::Vector(0.0f, 170.0f)).y);
    game.Step();
    EXPECT_EQ(below->GetState(), QOR::CButtonObject::STATE_OVER);
}

TEST(CHelpWindow, WhatIsDrawnAfterItIsNotClippedToIt)
{
    HelpStage s;
    auto* after = new QOR::CGraphicsObject("after");
    after->SetSizeF(40.0f, 40.0f, 0.0f);
    after->SetColor(QOR::Color(255, 255, 0, 0), true);
    after->SetPositionF(460.0f, 0.0f, 0.0f);
    after->SetLayer(100); // above the window, which came to the front
    s.scene->AddChild(after);
    s.game.Step();
    UINT width = 0, height = 0;
    ASSERT_FALSE(s.game.Frame(width, height).empty());
    EXPECT_EQ(s.game.PixelAt(s.game.ToWindow(QOR::Vector(460.0f, 0.0f))), 0xFFFF0000u);
    // And the pages themselves stay inside the window: page 2 starts at x = 800.
    s.game.SaveScreenshot("help_window");
}
} // namespace

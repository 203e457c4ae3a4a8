// Trophy windows of one level end: one after another in queue order, each
// opening with "trophy_give", each trophy taken, then the end of the dispatch.
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/sound/CSound.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CTrophyWindow.h"
#include "support/Printed.h"
#include "support/ProbeScene.h"

#include <gtest/gtest.h>

namespace
{
using qortest::GameHarness;
using quiltoras::CTrophyWindow;

// Plays the part of the level scene. Next asks for one window and hands over a callback that calls
// Next again, so the queue is shown window by window until ShowNextTrophy returns null. The
// callback holds this object's address, so the object must outlive the windows.
struct Dispatch
{
    QOR::CBaseObject* owner = nullptr;
    std::vector<int> shown;
    bool ended = false;
    // Turns false for good as soon as one window opens without its sound.
    bool gaveSound = true;

    // As the level scene's end-of-level dispatch: the next trophy, or the end.
    void Next()
    {
        // The play count is taken before the window opens and must be exactly one higher
        // afterwards; a sound that is not found counts as a failure.
        const QOR::CSound* give = QOR::g_Engine->m_SoundManager.GetSound("trophy_give");
        const int given = give ? give->GetPlayCount() : 0;
        CTrophyWindow* window = quiltoras::ShowNextTrophy(owner, [this] { Next(); });
        if (!window)
        {
            ended = true;
            return;
        }
        shown.push_back(window->m_TrophyIndex);
        gaveSound = gaveSound && give && give->GetPlayCount() == given + 1;
    }
};

TEST(CTrophyWindow, WindowsFollowOneAnotherInQueueOrder)
{
    GameHarness game;
    game.Start();
    qortest::ProbeScene* scene = qortest::OpenProbeScene(game);
    ASSERT_NE(scene, nullptr);
    quiltoras::CQuiltorasPlayer* player = quiltoras::GetCurrentPlayer();
    ASSERT_NE(player, nullptr);
    // The indexes are out of numerical order, so showing them sorted would fail.
    player->m_TrophyQueue = {3, 0, 11};

    Dispatch dispatch;
    dispatch.owner = scene;
    // Opens only the first window; the callbacks open the rest after each click.
    dispatch.Next();
    for (int expected : {3, 0, 11})
    {
        SCOPED_TRACE(expected);
        // Gives the window just closed time to hide and its callback time to open the next.
        game.StepFor(300);
        ASSERT_EQ(dispatch.shown.back(), expected);
        EXPECT_TRUE(player->m_Trophies[std::size_t(expected)]->m_Taken);
        auto* window = dynamic_cast<CTrophyWindow*>(game.Find("TrophyWindow"));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->m_TrophyName->GetText(), player->m_Trophies[std::size_t(expected)]->GetName());
        EXPECT_EQ(window->m_TrophyImage->GetSize(), QOR::Vector(128, 128)) << "the trophy's own picture";
        if (expected == 3)
            game.SaveScreenshot("trophy_window.png");
        const std::size_t before = dispatch.shown.size();
        ASSERT_TRUE(game.ClickObject("TrophyWindow/ok_button"));
        EXPECT_EQ(dispatch.shown.size(), before) << "the next waits for the hide animation";
    }
    // The last window has to hide too before its callback finds the queue empty and ends the
    // dispatch.
    game.StepFor(400);
    EXPECT_TRUE(dispatch.ended);
    EXPECT_TRUE(dispatch.gaveSound);
    EXPECT_EQ(dispatch.shown, (std::vector<int>{3, 0, 11}));
    EXPECT_EQ(game.Find("TrophyWindow"), nullptr);
    EXPECT_TRUE(player->m_TrophyQueue.empty());
}
} // namespace

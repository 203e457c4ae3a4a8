/*
 * Tests how a video action holds back the action queued behind it. A short Theora clip is encoded,
 * stored as a resource and loaded, then Frame advances the video clock and the action clock
 * separately. That separation lets one test release the queue by the video's end and another by
 * the block time alone. The flag behindRan shows when the queue has moved on.
 */
#include "QOR/actions/CActionQueue.h"
#include "QOR/actions/CCallbackAction.h"
#include "QOR/actions/CPlayVideoAction.h"
#include "QOR/video/CVideoObject.h"
#include "support/EngineHarness.h"
#include "support/TheoraFixture.h"

#include "theora/TheoraVideoClip.h"
#include "theora/TheoraVideoManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace QOR;

namespace
{
class PlayVideoActionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness.Start();
        qortest::TheoraClipSpec spec;
        spec.frames = 3;
        const std::vector<unsigned char> bytes = qortest::EncodeTheoraClip(spec);
        harness.WriteResource("video/short.ogv", std::string(bytes.begin(), bytes.end()));
        video = new CVideoObject("video");
        parent.AddChild(video);
        video->Load("video/short.ogv", false, false, false, true);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the clip
        // without checking it.
        ASSERT_NE(video->GetClip(), nullptr);
        parent.AddChild(queue = new CActionQueue());
    }

    // One frame: the video clock, the video's draw, then the queue by time step dt.
    void Frame(double dt)
    {
        harness.Engine().m_TimeStep = dt;
        // Waits at most 0.2 s for decoded frames, so that the fixed clock step below finds
        // something to show.
        video->GetClip()->waitForCache(1.0f, 0.2f);
        // The video moves 1/30 s a frame whatever dt is; dt counts only for the actions.
        harness.Engine().m_VideoManager->update(1.0f / 30.0f);
        video->Draw();
        parent.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Serves both as a queue callback and as a video end callback; the data must point to a bool
    // that is still alive.
    static void Mark(void* flag) { *static_cast<bool*>(flag) = true; }

    // Declared before parent and so destroyed after it: the video and queue that parent owns are
    // deleted while the engine still exists.
    qortest::EngineHarness harness;
    CBaseObject parent{"parent"};
    CVideoObject* video = nullptr;
    CActionQueue* queue = nullptr;
    bool behindRan = false;
    // The action queued behind the video's; the queue owns it.
    CCallbackAction* Behind() { return new CCallbackAction(&behindRan, &PlayVideoActionTest::Mark); }
};
} // namespace

TEST_F(PlayVideoActionTest, WaitingActionHoldsTheQueueUntilTheVideoEnds)
{
    auto* play = new CPlayVideoAction(video, true);
    EXPECT_FLOAT_EQ(play->GetBlockTime(), 2.0f * video->GetDuration());
    queue->AddAction(play);
    queue->AddAction(Behind());
    Frame(0.0);
    EXPECT_FALSE(video->GetClip()->isPaused()) << "the action restarts the video";
    EXPECT_FALSE(behindRan);
    // The limit of 300 frames, 10 s of video time, keeps a failure from hanging the test.
    for (int i = 0; i < 300 && !behindRan; ++i)
        Frame(0.0); // no action time passes: only the video's end can release it
    EXPECT_TRUE(video->GetClip()->isDone());
    EXPECT_TRUE(behindRan);
}

TEST_F(PlayVideoActionTest, TwiceTheDurationReleasesAVideoThatNeverEnds)
{
    queue->AddAction(new CPlayVideoAction(video, true));
    queue->AddAction(Behind());
    // The clip now loops, leaving only the block time to release the queue. Ten frames of 0.1 s
    // give 1 s, so twice the clip's length must fit within that.
    video->GetClip()->setAutoRestart(true);
    for (int i = 0; i < 10 && !behindRan; ++i)
        Frame(0.1);
    EXPECT_TRUE(behindRan);
}

TEST_F(PlayVideoActionTest, ActionWithoutWaitBlocksNothingAndKeepsTheCallback)
{
    bool ended = false;
    // Set before the action is made, to show that an action without wait does not replace it. A
    // waiting action puts itself there as the callback data in Start.
    video->SetEndCallback(&ended, &PlayVideoActionTest::Mark);
    auto* play = new CPlayVideoAction(video, false);
    EXPECT_FLOAT_EQ(play->GetBlockTime(), 0.0f);
    EXPECT_EQ(video->GetEndCallbackData(), &ended);
    queue->AddAction(play);
    queue->AddAction(Behind());
    Frame(0.0);
    Frame(0.0);
    EXPECT_TRUE(behindRan);
}

TEST_F(PlayVideoActionTest, ActionGoneBeforeTheEndLeavesNoCallback)
{
    {
        // Lives in its own block so that its destructor runs while the video still exists; the
        // destructor must take the callback back.
        CPlayVideoAction play(video, true);
        play.Start();
        EXPECT_EQ(video->GetEndCallbackData(), &play);
    }
    EXPECT_EQ(video->GetEndCallbackData(), nullptr);
    for (int i = 0; i < 300 && !video->GetClip()->isDone(); ++i)
        Frame(0.0);
    // One more draw after the clip is done gives the video a chance to report its end, which would
    // reach the destroyed action if the callback were still set.
    video->Draw();
}

TEST_F(PlayVideoActionTest, AVideoDeletedFirstLeavesTheActionPlayingNothing)
{
    queue->AddAction(new CPlayVideoAction(video, true));
    queue->AddAction(Behind());
    // Taken out of the parent first, so that the parent neither updates nor deletes it again.
    parent.RemoveChild(video);
    delete video;
    video = nullptr;
    // Twice the length at most, then the queue goes on; nothing reads the video.
    for (int frame = 0; frame < 20 && !behindRan; ++frame)
    {
        // Frame cannot be used here because it reads the deleted video, so only the step and the
        // queue are driven.
        harness.Engine().m_TimeStep = 0.1;
        parent.Update();
    }
    EXPECT_TRUE(behindRan);
}

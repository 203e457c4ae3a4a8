/*
 * Animated sprites are driven here with a time step set by hand, and the tests check which frame
 * is shown, when an animation ends and which actions it starts. A test builds a world of numbered
 * pictures, calls Init and Play, then moves time on through a helper that puts the shared step
 * back to zero. Because picture size grows with the frame number, a size check proves that the
 * right picture is on screen. Other tests load the object from layout text, and the last one uses
 * frame numbers at the limits of int.
 */
#include "GuiProbe.h"
#include "SpriteWorld.h"

#include "QOR/actions/CBaseAction.h"
#include "QOR/gui/CAnimatedObject.h"
#include "QOR/gui/CGraphicsObject.h"
#include "support/DetachedEngine.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace QOR;
using qortest::Printed;
using qortest::SpriteWorld;

namespace
{
// Frame n of "images/anim/flag.png" is a (10 + n) x (20 + n) picture, so the
// size shown tells the frame.
struct FrameWorld : SpriteWorld
{
    // Pictures 0 to frames - 1 exist, so a test that shows higher frame numbers must ask for more.
    // With 0, no picture is written at all.
    explicit FrameWorld(int frames = 10)
    {
        for (int n = 0; n < frames; ++n)
            Png("images/anim/flag/" + std::to_string(n) + ".png", 10 + n, 20 + n, 255, 255, 255);
        // The step is shared state. At zero, an update made outside Advance moves no animation.
        qortest::SetDetachedTimeStep(0.0);
    }
    ~FrameWorld() { qortest::SetDetachedTimeStep(0.0); }
};

class CountingAction : public CBaseAction
{
public:
    // Counts starts on top of the base behaviour, so the action still runs as a normal one.
    void Start() override
    {
        CBaseAction::Start();
        ++starts;
    }
    int starts = 0;
};

// Runs one update with the given time step.
void Advance(CAnimatedObject& anim, double dt)
{
    // The step goes back to zero straight after the update, so dt is counted once.
    qortest::SetDetachedTimeStep(dt);
    anim.Update();
    qortest::SetDetachedTimeStep(0.0);
}

// The holder is also passed as the parent, which makes the element itself a child that GetChild
// can find by id. With a null parent the element would fill the target instead. Keep the returned
// pointer alive while using the child.
std::unique_ptr<CBaseObject> FromLayout(const std::string& xml)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    auto holder = std::make_unique<CBaseObject>("holder");
    holder->LoadFromXml(doc.first_child(), holder.get());
    return holder;
}
} // namespace

TEST(CAnimatedObject, StepsFollowTheAnimationType)
{
    FrameWorld world;
    struct Case
    {
        const char* type;
        int frames;
        int start;
        std::vector<int> shown; // the first frame, then one per step
    };
    // Backward types begin at start + frames - 1, here 0 + 3 - 1 = 2. A loop from 5 with 3 frames
    // shows 5, 6, 7 and returns to 5, not to 0. Ping-pong shows its end frames twice, because the
    // turn itself uses up one step: 0 1 2 2 1 0 0. With one frame it simply stays on 4.
    const std::vector<Case> cases = {
        {"forwardOnce", 3, 0, {0, 1, 2, 2, 2}},
        {"backwardOnce", 3, 0, {2, 1, 0, 0, 0}},
        {"forwardLoop", 3, 0, {0, 1, 2, 0, 1, 2, 0}},
        {"backwardLoop", 3, 0, {2, 1, 0, 2, 1, 0, 2}},
        {"pingPong", 3, 0, {0, 1, 2, 2, 1, 0, 0, 1, 2, 2}},
        {"forwardLoop", 3, 5, {5, 6, 7, 5}},
        {"pingPong", 1, 4, {4, 4, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " from " + std::to_string(c.start));
        CAnimatedObject anim("flag");
        anim.Init("images/anim/flag.png", c.frames, 0.1f, c.type, c.start);
        anim.Play();
        for (std::size_t i = 0; i < c.shown.size(); ++i)
        {
            SCOPED_TRACE(i);
            int n = c.shown[i];
            EXPECT_EQ(anim.GetCurrentFrame(), n);
            EXPECT_EQ(anim.GetSize(), Vector(float(10 + n), float(20 + n), 0.0f));
            // Exactly one reference means the sprite holds the shown picture once and does not
            // pile up references when a loop returns to it.
            EXPECT_EQ(world.Refs("images/anim/flag/" + std::to_string(n) + ".png"), 1);
            // Slightly more than the 0.1 s interval, so rounding cannot leave an update just short
            // of a step. The surplus of 0.0001 s per update stays far below one extra step over
            // these short runs.
            Advance(anim, 0.1001);
        }
        // Looping and ping-pong types must still report unfinished after the same run, so the name
        // of the type decides the expected value.
        bool once = std::string(c.type).find("Once") != std::string::npos;
        EXPECT_EQ(anim.IsFinished(), once);
    }
}

TEST(CAnimatedObject, TimeStepsHugeTinyAndZero)
{
    FrameWorld world;
    struct Case
    {
        const char* name;
        float speed;
        double dt;
        int updates;
        int frame;
        bool finished;
    };
    // With five frames at 0.1 s, frame 4 appears after 0.4 s, but the animation finishes one
    // interval later, at 0.5 s. So 410 updates of 0.001 s show frame 4 unfinished, and 510 finish
    // it. Speed 2 makes 0.21 s act like 0.42 s, which is four steps. The 10 s update is worth 100
    // steps and must still stop on frame 4.
    const std::vector<Case> cases = {
        {"one huge step", 1.0f, 10.0, 1, 4, true},       {"just after 0.4 s", 1.0f, 0.001, 410, 4, false},
        {"just after 0.5 s", 1.0f, 0.001, 510, 4, true}, {"zero steps", 1.0f, 0.0, 1000, 0, false},
        {"speed 2", 2.0f, 0.001, 210, 4, false},         {"speed 0", 0.0f, 1.0, 10, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CAnimatedObject anim("flag");
        anim.Init("images/anim/flag.png", 5, 0.1f, "forwardOnce", 0);
        anim.SetSpeed(c.speed);
        anim.Play();
        for (int i = 0; i < c.updates; ++i)
            Advance(anim, c.dt);
        EXPECT_EQ(anim.GetCurrentFrame(), c.frame);
        EXPECT_EQ(anim.IsFinished(), c.finished);
    }
}

TEST(CAnimatedObject, WaitsForPlayAndStopReturnsToTheFirstFrame)
{
    FrameWorld world;
    CAnimatedObject anim("flag");
    anim.Init("images/anim/flag.png", 5, 0.1f, "forwardOnce", 0);
    // Ten intervals pass before Play and must leave the frame alone.
    Advance(anim, 1.0);
    EXPECT_EQ(anim.GetCurrentFrame(), 0);

    anim.Play();
    Advance(anim, 0.55); // five steps, 0.05 s left over
    ASSERT_TRUE(anim.IsFinished());
    anim.Stop();
    EXPECT_EQ(anim.GetCurrentFrame(), 0);
    EXPECT_EQ(anim.GetSize(), Vector(10, 20, 0));
    EXPECT_TRUE(anim.IsPaused());
    // Time spent stopped must not be saved up. If this 0.15 s were added to the 0.05 s left over,
    // the next 0.06 s would bring the total to 0.26 s and show frame 2 instead of 1.
    Advance(anim, 0.15);
    EXPECT_EQ(anim.GetCurrentFrame(), 0);
    anim.Play();
    Advance(anim, 0.06); // the time left over is kept
    EXPECT_EQ(anim.GetCurrentFrame(), 1);

    anim.Pause();
    Advance(anim, 1.0);
    EXPECT_EQ(anim.GetCurrentFrame(), 1);

    // Frames run from 2 to 6 and backward play begins at 6. In 0.25 s it takes two steps, 6 to 5
    // to 4. Stop then goes back to 6, the first frame shown, not the lowest number.
    CAnimatedObject back("back");
    back.Init("images/anim/flag.png", 5, 0.1f, "backwardLoop", 2);
    back.Play();
    Advance(back, 0.25);
    EXPECT_EQ(back.GetCurrentFrame(), 4);
    back.Stop();
    EXPECT_EQ(back.GetCurrentFrame(), 6);
}

TEST(CAnimatedObject, FrameFilesAndSizes)
{
    FrameWorld world;
    CAnimatedObject anim("flag");
    anim.Init("images/anim/flag.png", 3, 0.1f, "forwardLoop", 1);
    // The path is built from the number alone: 7 lies outside the three frames of this animation
    // and still gives a name.
    EXPECT_EQ(anim.GetFrameFile(7), "images/anim/flag/7.png");
    EXPECT_EQ(anim.GetFrameSprite()->GetSize(), Vector(11, 21, 0));
    EXPECT_EQ(anim.GetSize(), Vector(11, 21, 0));
    EXPECT_EQ(anim.GetFrameSprite()->GetParent(), &anim);

    // The hit box has the size of the current picture, 11 x 21. Centred on (100, 50) it reaches
    // about (105.5, 60.5), so (105, 60) lies just inside.
    anim.SetPositionF(100, 50, 0);
    EXPECT_TRUE(anim.IsContains(Vector(100, 50, 0)));
    EXPECT_TRUE(anim.IsContains(Vector(105, 60, 0)));
    EXPECT_FALSE(anim.IsContains(Vector(120, 50, 0)));

    CAnimatedObject dots("dots");
    // The extension starts at the last dot. The dots in the folder and in the file name must stay
    // where they are.
    dots.Init("a.b/anim.frame.jpg", 1, 0.1f, "forwardOnce", 0);
    EXPECT_EQ(dots.GetFrameFile(3), "a.b/anim.frame/3.jpg");
}

TEST(CAnimatedObject, LayoutAttributes)
{
    FrameWorld world;
    struct Case
    {
        const char* xml;
        int type;
        int frame;
        bool playing;
    };
    // Type names are case-sensitive: "PingPong" is unknown and falls back to forwardOnce, as a
    // missing type does. The backward loop has no start_frame, so it begins at 0 + 3 - 1 = 2. Both
    // "1" and "yes" start playback.
    const std::vector<Case> cases = {
        {R"(<object type="animated" id="a" texture="images/anim/flag.png" frames="3" interval="0.1"
            animType="pingPong" start_frame="2" play_from_start="1"/>)",
         ANIM_PING_PONG, 2, true},
        {R"(<object type="animated" id="a" texture="images/anim/flag.png" frames="3" interval="0.1"
            animType="backwardLoop"/>)",
         ANIM_BACKWARD_LOOP, 2, false},
        {R"(<object type="animated" id="a" texture="images/anim/flag.png" frames="3" interval="0.1"/>)",
         ANIM_FORWARD_ONCE, 0, false},
        {R"(<object type="animated" id="a" texture="images/anim/flag.png" frames="3" interval="0.1"
            animType="PingPong" play_from_start="yes"/>)",
         ANIM_FORWARD_ONCE, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        auto holder = FromLayout(c.xml);
        auto* anim = dynamic_cast<CAnimatedObject*>(holder->GetChild("a"));
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->GetType(), c.type);
        EXPECT_EQ(anim->GetCurrentFrame(), c.frame);
        EXPECT_EQ(anim->IsPaused(), !c.playing);
        EXPECT_EQ(anim->GetFrameSprite()->GetName(), "a");
    }
}

TEST(CAnimatedObject, RandomStartFrameStaysInRange)
{
    // Fourteen pictures, 0 to 13, cover the whole range checked below.
    FrameWorld world(14);
    std::set<int> seen;
    for (unsigned seed = 1; seed <= 300; ++seed)
    {
        std::srand(seed);
        auto holder = FromLayout(R"(<object type="animated" id="a" texture="images/anim/flag.png" frames="10"
            start_frame="5" interval="0.1" animType="forwardLoop" play_from_start="1" randomStartFrame="1"/>)");
        auto* anim = static_cast<CAnimatedObject*>(holder->GetChild("a"));
        seen.insert(anim->GetCurrentFrame());
    }
    // Both ends are compared exactly, so a range that became narrower fails as well as one that
    // became wider. Trying 300 seeds makes it very likely that both ends turn up.
    EXPECT_EQ(*seen.begin(), 5);
    EXPECT_EQ(*seen.rbegin(), 13);
}

TEST(CAnimatedObject, RandomStartWithOneFrameDoesNotDivideByZero)
{
    // One frame leaves nothing to choose from, so the start frame is shown and play begins as
    // usual.
    FrameWorld world;
    auto holder = FromLayout(R"(<object type="animated" id="a" texture="images/anim/flag.png" frames="1"
        start_frame="3" interval="0.1" play_from_start="1" randomStartFrame="1"/>)");
    auto* anim = static_cast<CAnimatedObject*>(holder->GetChild("a"));
    EXPECT_EQ(anim->GetCurrentFrame(), 3);
    EXPECT_FALSE(anim->IsPaused());
}

TEST(CAnimatedObject, NonPositiveIntervalHoldsTheFrameWithADiagnostic)
{
    FrameWorld world;
    for (float interval : {0.0f, -0.5f})
    {
        SCOPED_TRACE(interval);
        CAnimatedObject anim("flag");
        std::string printed =
            Printed([&] { anim.Init("images/anim/flag.png", 3, interval, "forwardLoop", 0); });
        EXPECT_NE(printed.find("Info: Animation interval is not above 0"), std::string::npos) << printed;
        anim.Play();
        // Three updates add up to 0.12 s, enough to leave frame 0 if the interval were 0.1 s.
        for (int i = 0; i < 3; ++i)
            Advance(anim, 0.04);
        EXPECT_EQ(anim.GetCurrentFrame(), 0);
    }
}

TEST(CAnimatedObject, FrameActionsStartOncePerFrameReached)
{
    FrameWorld world;
    // The actions are declared before the animation and so destroyed after it, which matters
    // because SetCallback is given their bare addresses.
    CountingAction atEnd;
    CountingAction atStart;
    CountingAction replaced;
    CAnimatedObject anim("flag");
    anim.Init("images/anim/flag.png", 3, 0.1f, "pingPong", 0);
    anim.SetCallback(2, &replaced);
    anim.SetCallback(2, &atEnd);
    anim.SetCallback(0, &atStart);
    anim.Play();
    // Shown: 0, then 1 2 2 1 0 0 1 2
    for (int i = 0; i < 8; ++i)
        Advance(anim, 0.1001);
    // Frame 2 is reached at steps 2 and 8; staying on it at step 3 is no new start. Frame 0 is
    // reached once, at step 5, because showing it at Play does not count.
    EXPECT_EQ(atEnd.starts, 2);
    EXPECT_EQ(atStart.starts, 1);
    EXPECT_EQ(replaced.starts, 0);

    // Several steps in one update each count.
    CountingAction loop;
    CAnimatedObject looping("loop");
    looping.Init("images/anim/flag.png", 3, 0.1f, "forwardLoop", 0);
    looping.SetCallback(1, &loop);
    looping.Play();
    Advance(looping, 0.95); // nine steps: 1 2 0 1 2 0 1 2 0
    // Frame 1 comes up at steps 1, 4 and 7.
    EXPECT_EQ(loop.starts, 3);
}

TEST(CAnimatedObject, EventsGoToTheParent)
{
    FrameWorld world;
    qortest::Probe parent("parent");
    auto* anim = new CAnimatedObject("flag");
    parent.AddChild(anim);
    // The event is sent in the name of the inner sprite, and the parent must receive it exactly
    // once.
    anim->DispatchEvent(Event(EVENT_CLICK, 0), anim->GetFrameSprite());
    ASSERT_EQ(parent.received.size(), 1u);
    EXPECT_EQ(parent.received[0].sender, "flag");
    EXPECT_EQ(parent.received[0].type, EVENT_CLICK);
}

TEST(CAnimatedObject, FrameNumbersAtTheIntLimitsStayInRange)
{
    struct Case
    {
        const char* type;
        int start;
        int frames;
        int first;      // the frame after Init and after Stop
        int afterSteps; // after many steps
    };
    // A count of 0 or below acts as one frame. Two frames from INT_MIN end at INT_MIN + 1, where
    // backward types begin. Five frames from INT_MAX - 1 would pass INT_MAX, and these rows expect
    // the animation to stay on its start frame.
    const Case cases[] = {
        {"backwardOnce", INT_MIN, 0, INT_MIN, INT_MIN},
        {"backwardLoop", INT_MIN, -5, INT_MIN, INT_MIN},
        {"backwardOnce", INT_MIN, 2, INT_MIN + 1, INT_MIN},
        {"backwardLoop", INT_MIN, 2, INT_MIN + 1, INT_MIN},
        {"pingPong", INT_MIN, 2, INT_MIN, INT_MIN},
        {"forwardOnce", INT_MAX - 1, 5, INT_MAX - 1, INT_MAX - 1},
        {"forwardLoop", INT_MAX - 1, 5, INT_MAX - 1, INT_MAX - 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " from " + std::to_string(c.start));
        // No pictures are needed, since the checks read frame numbers only. Printed merely
        // swallows what the calls write.
        FrameWorld w(0);
        CAnimatedObject anim("a");
        Printed([&] { anim.Init("images/anim/flag.png", c.frames, 0.1f, c.type, c.start); });
        EXPECT_EQ(anim.GetCurrentFrame(), c.first);
        anim.Play();
        // Eleven steps: an odd count that ends each loop and bounce where the table says.
        Printed([&] { Advance(anim, 1.15); });
        EXPECT_EQ(anim.GetCurrentFrame(), c.afterSteps);
        Printed([&] { anim.Stop(); });
        EXPECT_EQ(anim.GetCurrentFrame(), c.first);
    }
}

#include "QOR/actions/CActionQueue.h"
#include "QOR/actions/CCallbackAction.h"
#include "QOR/actions/CHideAction.h"
#include "QOR/actions/CMoveToBezierAction.h"
#include "QOR/actions/CShowAction.h"
#include "QOR/actions/CSleepAction.h"
#include "QOR/actions/CVectorAction.h"
#include "QOR/gui/EngineAccess.h"
#include "support/DetachedEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace QOR;

namespace
{
// A queue inside a parent, stepped like the update walk steps it; the queue
// owns the actions it is given.
class ActionQueueTest : public ::testing::Test
{
    qortest::DetachedEngine detached;

protected:
    void SetUp() override
    {
        qortest::SetDetachedTimeStep(0.1);
        queue = new CActionQueue();
        parent.AddChild(queue);
        parent.AddChild(object = new CBaseObject("object"));
        calls.clear();
    }
    void TearDown() override { qortest::SetDetachedTimeStep(0.0); }

    template <class T, class... Args> T* Make(Args&&... args) { return new T(std::forward<Args>(args)...); }
    CCallbackAction* Callback(int tag)
    {
        return Make<CCallbackAction>(reinterpret_cast<void*>(intptr_t(tag)), [](void* data)
                                     { calls.push_back(int(reinterpret_cast<intptr_t>(data))); });
    }
    void Frame() { parent.Update(); }

    CBaseObject parent{"parent"};
    CActionQueue* queue = nullptr;
    CBaseObject* object = nullptr;
    static std::vector<int> calls;
};
std::vector<int> ActionQueueTest::calls;
} // namespace

TEST_F(ActionQueueTest, ShowThenCallbackWaitsForTheShowToBeTakenOut)
{
    qortest::SetDetachedTimeStep(0.1);
    queue->AddActions(Make<CShowAction>(object, 0.4f, -1.0f), Callback(1), nullptr);
    int frame = 0;
    while (calls.empty() && frame < 20)
    {
        ++frame;
        Frame();
        if (frame == 4)
        {
            EXPECT_EQ(object->GetColor().a, 255) << "the show ends when its time passes 0.4 s";
        }
    }
    // Frames 1-4 run the show, frame 5 takes it out, frame 6 starts the callback.
    EXPECT_EQ(frame, 6);
}

TEST_F(ActionQueueTest, LoneMoveReachesItsTargetAfterItsTimeNotSooner)
{
    struct Case
    {
        double step;
        int frames;
    };
    // A huge step, many tiny steps, and a zero step that never moves it.
    const Case cases[] = {{5.0, 1}, {0.001, 1010}, {0.1, 9}, {0.0, 50}};
    for (const Case& c : cases)
    {
        qortest::SetDetachedTimeStep(c.step);
        object->SetPosition(Vector(0.0f, 0.0f));
        auto* move = Make<CMoveToAction>(object, 1.0f, Vector(100.0f, 50.0f), 0.0f);
        queue->AddAction(move);
        for (int i = 0; i < c.frames; ++i)
            Frame();
        bool arrived = c.step * c.frames >= 1.0 - 1e-9;
        if (arrived)
        {
            EXPECT_FLOAT_EQ(object->GetPosition().x, 100.0f) << c.step;
        }
        else
        {
            EXPECT_LT(object->GetPosition().x, 100.0f) << c.step;
        }
        queue->Stop();
    }
}

TEST_F(ActionQueueTest, CallbackThenSleepStartsTheSleepWhenTheCallbackLeaves)
{
    auto* sleep = Make<CSleepAction>(1.0f);
    queue->AddActions(Callback(1), sleep, Callback(2), nullptr);
    Frame();
    EXPECT_EQ(calls, std::vector<int>{1});
    Frame(); // the callback leaves and, being instant, the sleep starts at once
    EXPECT_TRUE(sleep->IsStarted());
    for (int i = 0; i < 12 && calls.size() < 2; ++i)
        Frame();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(ActionQueueTest, HideLeavesTheObjectInvisibleAtAlphaZero)
{
    queue->AddAction(Make<CHideAction>(object, 0.4f, -1.0f));
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(object->IsVisible());
    EXPECT_GT(object->GetColor().a, 0);
    Frame();
    EXPECT_FALSE(object->IsVisible());
    EXPECT_EQ(object->GetColor().a, 0);
}

TEST_F(ActionQueueTest, StopPutsAHalfwayMoveAtItsTarget)
{
    queue->AddAction(Make<CMoveByAction>(object, 1.0f, Vector(10.0f, -10.0f), -1.0f));
    queue->AddAction(Make<CScaleToAction>(object, 1.0f, Vector(2.0f, 3.0f), -1.0f));
    for (int i = 0; i < 5; ++i)
        Frame();
    queue->Stop();
    EXPECT_TRUE(queue->IsEmpty());
    EXPECT_FLOAT_EQ(object->GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(object->GetPosition().y, -10.0f);
    // The scale never started: its end is taken from the current scale.
    EXPECT_FLOAT_EQ(object->GetScale().x, 2.0f);
}

TEST_F(ActionQueueTest, OverlappingActionAdvancesOnceWhenAnInstantActionRerunsTheWalk)
{
    object->SetPosition(Vector(0.0f, 0.0f));
    auto* move = Make<CMoveToAction>(object, 1.0f, Vector(100.0f, 0.0f), 0.0f);
    queue->AddActions(move, Callback(1), Callback(2), nullptr);
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_NEAR(object->GetPosition().x, 40.0f, 1e-3f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(ActionQueueTest, BezierMoveFollowsTheCurve)
{
    object->SetPosition(Vector(0.0f, 0.0f));
    queue->AddAction(
        Make<CMoveToBezierAction>(object, 1.0f, Vector(20.0f, 0.0f), Vector(10.0f, 10.0f), -1.0f));
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_NEAR(object->GetPosition().x, 10.0f, 1e-3f);
    EXPECT_NEAR(object->GetPosition().y, 5.0f, 1e-3f);
}

namespace
{
CActionQueue* g_queue;
} // namespace

TEST_F(ActionQueueTest, CallbacksMayAddStopOrDestroyTheQueue)
{
    g_queue = queue;
    // Adds a new action to the running queue.
    queue->AddAction(Make<CCallbackAction>(nullptr,
                                           [](void*)
                                           {
                                               g_queue->AddAction(new CSleepAction(0.1f));
                                               calls.push_back(1);
                                           }));
    // Stops the queue from inside its own walk.
    queue->AddAction(Make<CCallbackAction>(nullptr,
                                           [](void*)
                                           {
                                               g_queue->Stop();
                                               calls.push_back(2);
                                           }));
    queue->AddAction(Callback(3));
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(queue->IsEmpty());

    // Destroys the queue from inside its own walk; its parent deletes it.
    queue->AddAction(Make<CCallbackAction>(nullptr, [](void*) { g_queue->Destroy(); }));
    queue->AddAction(Callback(4));
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(parent.GetChild("ActionQueue"), nullptr);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

namespace
{
// Counts the live instances, so a test sees when the queue deletes one.
struct CountedAction : CSleepAction
{
    explicit CountedAction(float seconds) : CSleepAction(seconds) { ++live; }
    ~CountedAction() override { --live; }
    static int live;
};
int CountedAction::live = 0;

// Stops its own queue from inside its Start: it must still be alive when
// Start returns to the queue.
struct SelfStoppingAction : CountedAction
{
    SelfStoppingAction() : CountedAction(0.0f) {}
    void Start() override
    {
        g_queue->Stop();
        CountedAction::Start();
        started = true;
    }
    bool started = false;
};
} // namespace

TEST_F(ActionQueueTest, QueueDeletesActionsThatLeaveOrAreStoppedOrOutliveIt)
{
    CountedAction::live = 0;
    // Leaving when finished.
    queue->AddActions(new CountedAction(0.1f), new CountedAction(0.0f), nullptr);
    EXPECT_EQ(CountedAction::live, 2);
    for (int i = 0; i < 6 && !queue->IsEmpty(); ++i)
        Frame();
    EXPECT_TRUE(queue->IsEmpty());
    EXPECT_EQ(CountedAction::live, 0);

    // Stopped, started or not.
    queue->AddActions(new CountedAction(5.0f), new CountedAction(5.0f), nullptr);
    Frame();
    queue->Stop();
    EXPECT_EQ(CountedAction::live, 0);

    // Still queued when the queue is deleted with its parent.
    {
        CBaseObject owner("owner");
        auto* inner = new CActionQueue();
        owner.AddChild(inner);
        inner->AddAction(new CountedAction(5.0f));
    }
    EXPECT_EQ(CountedAction::live, 0);

    // Stopped from inside its own Start: deleted once the walk has returned.
    g_queue = queue;
    auto* self = new SelfStoppingAction();
    queue->AddActions(self, new CountedAction(1.0f), nullptr);
    Frame();
    EXPECT_TRUE(queue->IsEmpty());
    EXPECT_EQ(CountedAction::live, 0);
}

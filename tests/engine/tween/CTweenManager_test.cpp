/*
 * Drives the engine's tween manager with chosen time steps and checks the targets, the callbacks
 * and the number of running tweens after the updates. The manager and the call log g_calls are
 * shared between tests, so the fixture clears both before a test and the manager again afterwards.
 * A tween writes to its target through a pointer, so a target must not disappear while its tween
 * runs; objects see to that when deleted, while a plain float needs the tween finished or cleared
 * first.
 */
#include "QOR/gui/CBaseObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/tween/CTweenManager.h"
#include "support/DetachedEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

using namespace QOR;

namespace
{
std::vector<int> g_calls;
// The data pointer carries a small number, not an address. Callbacks added without data log 0.
void Record(void* data)
{
    g_calls.push_back(int(reinterpret_cast<intptr_t>(data)));
}

class TweenTest : public ::testing::Test
{
    // Declared before the manager reference, so it is constructed before the engine is asked for
    // its manager.
    qortest::DetachedEngine detached;

protected:
    void SetUp() override
    {
        g_calls.clear();
        tweens.Clear();
    }
    void TearDown() override { tweens.Clear(); }

    // Objects remove their tweens from the engine's manager when deleted.
    CTweenManager& tweens = *GetEngineTweenManager();
};
} // namespace

// The fourth update brings the elapsed time to exactly 1.0 and the object to its end, yet the
// tween still runs. The fifth update finishes it and calls back.
TEST_F(TweenTest, MoveInQuarterSecondStepsCallsBackAfterTheFifthUpdate)
{
    CBaseObject object("o");
    object.SetPosition(Vector(0.0f, 0.0f));
    tweens.AddMoveTween(&object, 100.0f, -40.0f, 1.0f, 0.0f, Record, EASE_LINEAR, reinterpret_cast<void*>(7));
    const float expected[] = {25.0f, 50.0f, 75.0f, 100.0f, 100.0f};
    for (int turn = 0; turn < 5; ++turn)
    {
        tweens.Update(0.25f);
        EXPECT_FLOAT_EQ(object.GetPosition().x, expected[turn]) << turn;
        // The y target is -40 against 100 for x, hence the factor of -0.4.
        EXPECT_FLOAT_EQ(object.GetPosition().y, expected[turn] * -0.4f) << turn;
        EXPECT_EQ(g_calls.size(), turn < 4 ? 0u : 1u) << turn;
    }
    EXPECT_EQ(g_calls, std::vector<int>{7});
    EXPECT_EQ(tweens.GetRunningCount(), 0u);
}

TEST_F(TweenTest, StepSizesReachTheSameEnd)
{
    struct Case
    {
        float step;
        int turns;
    };
    // One step of 5 seconds jumps past the end, and 1100 steps of 0.001 cover 1.1 seconds, which
    // leaves room for rounding. A zero step makes no progress, so its tween has to be cleared by
    // hand.
    const Case cases[] = {{5.0f, 2}, {0.001f, 1100}, {0.0f, 3}};
    for (const Case& c : cases)
    {
        CBaseObject object("o");
        tweens.AddAlphaTween(&object, 0.0f, 1.0f, 0.0f, nullptr, EASE_OUT_QUAD);
        for (int i = 0; i < c.turns; ++i)
            tweens.Update(c.step);
        if (c.step == 0.0f)
        {
            EXPECT_EQ(object.GetColor().a, 255) << "a zero step changes nothing";
            EXPECT_EQ(tweens.GetRunningCount(), 1u);
            tweens.Clear();
        }
        else
        {
            EXPECT_EQ(object.GetColor().a, 0) << c.step;
            EXPECT_EQ(tweens.GetRunningCount(), 0u) << c.step;
        }
        // The alpha tween leaves red, green and blue as they were.
        EXPECT_EQ(object.GetColor().r, 255);
        EXPECT_EQ(object.GetColor().g, 255);
    }
}

TEST_F(TweenTest, DelayedTweenStartsFromThePositionWhenTheDelayEnds)
{
    CBaseObject object("o");
    tweens.AddMoveTween(&object, 100.0f, 0.0f, 1.0f, 0.5f);
    tweens.Update(0.25f);
    object.SetPosition(Vector(50.0f, 0.0f));
    tweens.Update(0.25f); // the delay runs out: starts from 50, first step applied
    // This is 62.5. A start taken when the tween was added would give 25.
    EXPECT_FLOAT_EQ(object.GetPosition().x, 50.0f + 50.0f * 0.25f);
    tweens.Update(0.75f);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 100.0f);
}

// The angle is added to the current one: 300 + 90 is 390, which wraps to 30.
TEST_F(TweenTest, RelativeRotationWrapsOnce)
{
    CBaseObject object("o");
    object.SetRotation(300.0f);
    tweens.AddRotateTween(&object, 90.0f, 1.0f);
    tweens.Update(2.0f);
    EXPECT_NEAR(object.GetRotation(), 30.0f, 1e-3f);
}

TEST_F(TweenTest, ValueTweenAndZeroDuration)
{
    float value = 2.0f;
    tweens.AddValueTween(&value, 4.0f, 1.0f);
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(value, 3.0f);
    // The value tween is only half done and points at a local variable, so it is dropped before
    // the next part.
    tweens.Clear();

    // A zero duration applies the end value and finishes, never NaN.
    CBaseObject object("o");
    tweens.AddMoveTween(&object, 10.0f, 20.0f, 0.0f, 0.0f, Record);
    tweens.Update(0.016f);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(object.GetPosition().y, 20.0f);
    EXPECT_EQ(g_calls.size(), 1u);
}

// The elastic curve runs beyond its end: a tenth of the way along it stands at about 1.25, so a
// change of 255 reaches about 318. Cut to eight bits that would be 62, well below the limit
// checked here.
TEST_F(TweenTest, ElasticAlphaOvershootClampsInsteadOfWrapping)
{
    CBaseObject object("o");
    object.SetColor(Color(0.0f, 255.0f, 255.0f, 255.0f));
    tweens.AddAlphaTween(&object, 255.0f, 1.0f, 0.0f, nullptr, EASE_OUT_ELASTIC);
    int lowest = 255;
    for (int i = 0; i < 8; ++i)
    {
        tweens.Update(0.05f);
        lowest = std::min(lowest, int(object.GetColor().a));
    }
    EXPECT_GT(lowest, 100) << "overshoot above 255 must not wrap to a small alpha";
}

TEST_F(TweenTest, RemoveTweenUnknownIdAndInsideACallback)
{
    // An id that matches no tween is harmless, and the caller's variable is still reset to -1.
    int unknown = 123456789;
    tweens.RemoveTween(&unknown);
    EXPECT_EQ(unknown, -1);

    // The callback is a plain function pointer, so the lambda cannot capture; statics carry the
    // manager and the id into it.
    static CTweenManager* s_tweens;
    static int s_victim;
    s_tweens = &tweens;
    CBaseObject a("a"), b("b");
    tweens.AddMoveTween(&a, 1.0f, 0.0f, 0.1f, 0.0f,
                        [](void*)
                        {
                            s_tweens->RemoveTween(&s_victim);
                            g_calls.push_back(1);
                        });
    s_victim =
        tweens.AddMoveTween(&b, 1.0f, 0.0f, 10.0f, 0.0f, Record, EASE_LINEAR, reinterpret_cast<void*>(2));
    tweens.Update(0.2f);
    tweens.Update(0.2f);
    // Twenty seconds exceed the victim's duration of ten, so a tween that survived removal would
    // end here and log 2.
    tweens.Update(20.0f);
    tweens.Update(20.0f);
    EXPECT_EQ(g_calls, std::vector<int>{1}) << "the removed tween's callback never runs";
    EXPECT_EQ(s_victim, -1);
}

TEST_F(TweenTest, IdsAreUniqueAndSpendNoRandomDraw)
{
    // Under the old draw from rand() two of 3000 tweens shared an id almost
    // surely, and cancelling one stopped the other.
    CBaseObject a("a"), b("b");
    // The same seed is set twice: the first draw is noted, and getting it again after 3000 tweens
    // proves that none of them drew a number.
    std::srand(77);
    const int expected = std::rand();
    std::srand(77);
    std::set<int> ids;
    for (int i = 0; i < 3000; ++i)
        ids.insert(tweens.AddMoveTween(i % 2 ? &a : &b, 10.0f, 0.0f, 1.0f));
    EXPECT_EQ(std::rand(), expected) << "making tweens must not move a seeded sequence";
    // A set drops duplicates, so 3000 entries mean 3000 different ids.
    EXPECT_EQ(ids.size(), 3000u);
    EXPECT_EQ(ids.count(0) + ids.count(-1), 0u) << "0 and -1 stand for no tween";

    int victim = *ids.rbegin();
    tweens.RemoveTween(&victim);
    EXPECT_EQ(tweens.GetRunningCount(), 2999u);
}

TEST_F(TweenTest, DeletedObjectLeavesNoTweenBehind)
{
    auto* object = new CBaseObject("o");
    tweens.AddMoveTween(object, 100.0f, 0.0f, 1.0f, 0.0f, Record);
    // The delay of 0.3 is over by the time 0.5 seconds have passed, so deletion has to remove two
    // tweens that are both under way.
    tweens.AddScaleTween(object, 2.0f, 2.0f, 1.0f, 0.3f);
    tweens.Update(0.5f);
    delete object;
    EXPECT_EQ(tweens.GetRunningCount(), 0u);
    tweens.Update(1.0f); // would write into freed memory under the sanitizers
    EXPECT_TRUE(g_calls.empty());
}

namespace
{
// Adds and removes tweens from its own position notice, while the manager loops.
class Meddler : public CBaseObject
{
public:
    Meddler() : CBaseObject("meddler") {}
    void OnPositionChanged() override
    {
        CTweenManager& tweens = *GetEngineTweenManager();
        // The cap stops the additions, so the running count can fall back to 0.
        if (added < 20)
        {
            ++added;
            tweens.AddAlphaTween(this, 0.0f, 1.0f);
        }
        // Removal resets victim to -1, so later notices ask for an id that stands for no tween.
        tweens.RemoveTween(&victim);
    }
    int added = 0;
    int victim = -1;
};
} // namespace

TEST_F(TweenTest, TweensAddedOrRemovedByNoticesDuringTheUpdate)
{
    Meddler meddler;
    CBaseObject other("other");
    // The meddler's tween is added first, and its first notice removes the second tween before
    // that has moved anything: other stays at 0.
    tweens.AddMoveTween(&meddler, 10.0f, 0.0f, 1.0f);
    meddler.victim = tweens.AddMoveTween(&other, 10.0f, 0.0f, 1.0f);
    meddler.added = 0;
    // Three seconds in total: one for the move and enough after it for the one-second alpha tweens
    // added on the way.
    for (int i = 0; i < 30; ++i)
        tweens.Update(0.1f);
    EXPECT_FLOAT_EQ(other.GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(meddler.GetPosition().x, 10.0f);
    EXPECT_EQ(tweens.GetRunningCount(), 0u);
}

TEST_F(TweenTest, ClearDropsEverythingWithoutCallbacks)
{
    CBaseObject object("o");
    tweens.AddMoveTween(&object, 1.0f, 0.0f, 1.0f, 0.0f, Record);
    tweens.Update(0.5f);
    tweens.Clear();
    tweens.Update(1.0f);
    EXPECT_TRUE(g_calls.empty());
    // The object stays halfway, neither put back to its start nor moved to its end.
    EXPECT_FLOAT_EQ(object.GetPosition().x, 0.5f);
}

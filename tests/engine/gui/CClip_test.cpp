/*
 * Loads clips from a small animation document and checks the poses they take, the way they advance
 * and what becomes of their parts. ClipWorld supplies the pictures and the document, and Advance
 * lends the engine a time step for a single Update, so a test decides exactly how much time
 * passes. Pose tests set the time directly, while playback tests choose a type, call Play and then
 * advance. The rest covers fading parents, repeated and failed loads, layout attributes and the
 * nesting limit.
 */
#include "SpriteWorld.h"

#include "QOR/core/SinTable.h"
#include "QOR/gui/CClip.h"
#include "QOR/gui/CGraphicsObject.h"
#include "support/DetachedEngine.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace QOR;
using qortest::Printed;
using qortest::SpriteWorld;

namespace
{
// Angles are in radians here and read back in degrees, and alpha 0 to 1 reads back as 0 to 255.
// The last key of "body" leaves out scale and angle, which then count as 1 and 0. "other" lasts
// 1.99 s, just under 60 steps of 1/30 s, so its end falls between two steps.
const char* kClipFile = R"(<clip>
  <anim id="move" time="1" modifier="3">
    <part name="body" texture="images\body.png" centerX="5" centerY="4" order="2">
      <key time="0" x="0" y="0" scaleX="1" scaleY="1" angle="0" alpha="1"/>
      <key time="0.5" x="100" y="-50" scaleX="2" scaleY="3" angle="1.5707964" alpha="0.5"/>
      <key time="1" x="100" y="-50" alpha="0"/>
      <movingPart name="arm" texture="images/arm.png" order="1">
        <key time="0" x="10"/>
      </movingPart>
      <movingPart name="leg" texture="images/arm.png" order="-1">
        <key time="0.4" x="20" y="30" alpha="0.2"/>
      </movingPart>
    </part>
    <part name="shadow" texture="images/body.png"><k time="0" x="5"/></part>
  </anim>
  <anim id="other" time="1.99">
    <part name="single" texture="images/arm.png"><key time="0.3" x="7" y="8"/></part>
  </anim>
  <anim id="still" time="0">
    <part name="p" texture="images/arm.png"><key time="0" x="1"/><key time="1" x="2"/></part>
  </anim>
</clip>)";

struct ClipWorld : SpriteWorld
{
    ClipWorld()
    {
        Png("images/body.png", 20, 10, 255, 255, 255);
        Png("images/arm.png", 8, 6, 255, 255, 255);
        tree.Loose("animation/test.xml", kClipFile);
        InitSinTable();
        // The time step belongs to the engine and not to this object, so it is zeroed here and
        // again in the destructor to keep one test's step out of the next.
        qortest::SetDetachedTimeStep(0.0);
    }
    ~ClipWorld() { qortest::SetDetachedTimeStep(0.0); }
};

// The step is put back to zero afterwards, so an Update made elsewhere moves no clip.
void Advance(CBaseObject& object, double dt)
{
    qortest::SetDetachedTimeStep(dt);
    object.Update();
    qortest::SetDetachedTimeStep(0.0);
}

// Searches nested parts too. The cast is unchecked, so the name must be that of a part and not of
// the "image" child inside one.
CClip* Part(CClip& clip, const char* name)
{
    return static_cast<CClip*>(clip.GetChild(name, true));
}

// The end callback is a plain function, so the count lives outside the tests and has to be set to
// zero before each use.
int g_ends = 0;
void CountEnd(void*)
{
    ++g_ends;
}
} // namespace

TEST(CClip, PosesAreLinearBetweenKeyframes)
{
    ClipWorld world;
    CClip clip("clip");
    clip.LoadAnimation("animation/test.xml", "move");
    struct Case
    {
        float t;
        Vector position;
        Vector scale;
        float angle;
        int alpha;
    };
    // Time 0.25 is halfway between the keys at 0 and 0.5: x is 50, the angle 45 degrees and the
    // alpha 0.75 * 255 = 191.25, cut down to 191. At 0.75 the scale runs from (2, 3) back to the
    // default (1, 1), which gives (1.5, 2).
    const std::vector<Case> cases = {
        {-1.0f, {0, 0, 0}, {1, 1, 0}, 0.0f, 255}, // before the first: the first
        {0.0f, {0, 0, 0}, {1, 1, 0}, 0.0f, 255},      {0.25f, {50, -25, 0}, {1.5f, 2, 0}, 45.0f, 191},
        {0.5f, {100, -50, 0}, {2, 3, 0}, 90.0f, 127}, {0.75f, {100, -50, 0}, {1.5f, 2, 0}, 45.0f, 63},
        {3.0f, {100, -50, 0}, {1, 1, 0}, 0.0f, 0}, // after the last: the last
    };
    CClip* body = Part(clip, "body");
    ASSERT_NE(body, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.t);
        // The clip was never played: setting the time is enough to pose the parts, without an
        // Update.
        clip.SetTime(c.t);
        EXPECT_NEAR(body->GetPosition().x, c.position.x, 1e-3);
        EXPECT_NEAR(body->GetPosition().y, c.position.y, 1e-3);
        EXPECT_NEAR(body->GetScale().x, c.scale.x, 1e-5);
        EXPECT_NEAR(body->GetScale().y, c.scale.y, 1e-5);
        EXPECT_NEAR(body->GetRotation(), c.angle, 1e-3);
        EXPECT_EQ(body->GetOwnColor().a, c.alpha);
        EXPECT_EQ(body->GetImage()->GetHotSpot(), HS_CUSTOM);
        // The part's centerX and centerY become the custom hot spot of its picture, the point it
        // turns and scales about.
        EXPECT_EQ(body->GetImage()->GetHotSpotOffset(HS_CUSTOM), Vector(5, 4, 0));
        // A single keyframe is its part's pose at every time.
        CClip* leg = Part(clip, "leg");
        EXPECT_EQ(leg->GetPosition(), Vector(20, 30, 0));
        // 0.2 * 255 = 51. The key sits at 0.4, yet it holds from -1 to 3, as there is no other key
        // to blend with.
        EXPECT_EQ(leg->GetOwnColor().a, 51);
    }
}

TEST(CClip, PartsNestAndTakeTheirOrderAsLayer)
{
    ClipWorld world;
    CClip clip("clip");
    clip.LoadAnimation("animation/test.xml", "move");
    // GetParts keeps the order of the document, while GetChildren below is sorted by layer.
    ASSERT_EQ(clip.GetParts().size(), 2u);
    EXPECT_EQ(clip.GetParts()[0]->GetName(), "body");
    EXPECT_EQ(clip.GetParts()[1]->GetName(), "shadow");
    // Drawn by layer: shadow (0) before body (2).
    std::vector<CBaseObject*> top = clip.GetChildren();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->GetName(), "shadow");
    EXPECT_EQ(top[1]->GetName(), "body");

    CClip* body = clip.GetParts()[0];
    std::vector<std::string> names;
    for (CBaseObject* child : body->GetChildren())
        names.push_back(child->GetName());
    // The part's own picture lies at layer 0 among its children, so order -1 puts "leg" behind it
    // and order 1 puts "arm" in front. The picture is a child but does not count as a part.
    EXPECT_EQ(names, (std::vector<std::string>{"leg", "image", "arm"}));
    EXPECT_EQ(body->GetParts().size(), 2u);
    // The texture's back slashes are turned into forward ones.
    EXPECT_EQ(body->GetImage()->GetSize(), Vector(20, 10, 0));
    // "body" and "shadow" name the same file, one with back slashes, and share one texture with a
    // reference each.
    EXPECT_EQ(world.Refs("images/body.png"), 2);
    // Nested parts move with their parent.
    clip.SetTime(0.5f);
    // (Turned by 90 degrees and scaled by 2: the arm's 10 along x lies 20 down.)
    Vector arm = Part(clip, "arm")->GetWorldTransform().position;
    EXPECT_NEAR(arm.x, 100, 1e-3);
    EXPECT_NEAR(arm.y, -50 + 20, 1e-3);
}

TEST(CClip, FixedStepsHugeTinyAndZero)
{
    ClipWorld world;
    struct Case
    {
        const char* name;
        float speed;
        double dt;
        int updates;
        int steps;
    };
    // A step is 1/30 s, and the time left over is kept for the next update. So 0.75 s gives 22
    // steps out of 22.5, and 110 updates of 0.001 s give 3 although none of them is long enough
    // alone. At speed 2, a frame of 0.04 s counts as 0.08 s, which holds 2 steps.
    const std::vector<Case> cases = {
        {"one frame of 0.04 s", 1.0f, 0.04, 1, 1},
        {"0.04 s frames carry over", 1.0f, 0.04, 3, 3},
        {"0.04 s frames, four", 1.0f, 0.04, 4, 4},
        {"one huge step", 1.0f, 0.75, 1, 22},
        {"many tiny steps", 1.0f, 0.001, 110, 3},
        {"zero steps", 1.0f, 0.0, 1000, 0},
        {"speed 2", 2.0f, 0.04, 1, 2},
        {"speed 0", 0.0f, 1.0, 3, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CClip clip("clip");
        clip.LoadAnimation("animation/test.xml", "other");
        // The longest case reaches 22 / 30 = 0.73 s, well short of 1.99 s, so the loop never wraps
        // and the time is a plain count of steps.
        clip.SetAnimType(ANIM_FORWARD_LOOP);
        clip.SetSpeed(c.speed);
        clip.Play(true);
        for (int i = 0; i < c.updates; ++i)
            Advance(clip, c.dt);
        EXPECT_NEAR(clip.GetTime(), c.steps / 30.0f, 1e-4);
    }
}

TEST(CClip, AnimTypes)
{
    ClipWorld world;
    // Duration 1.99 s: the 60th step reaches the end. A frame of 0.0334 s is one step.
    const double frame = 0.0334;
    struct Case
    {
        const char* name;
        int type;
        double dt;
        int updates;
        float time;
        bool stopped;
        int ends;
        float tolerance = 2e-3f;
    };
    // Reaching the end puts the time exactly on the limit and drops the overshoot: 63 steps of a
    // loop are 60 to wrap to 0 and 3 more, hence 3/30. Ping-pong stands at 1.99 after 60 steps and
    // at 0 after 120. 91 s is 2730 steps, or 22 round trips and 90 steps, which is 30 steps back
    // from 1.99. As 91 s falls right on a step boundary, that case allows for one step of
    // rounding.
    const std::vector<Case> cases = {
        {"forwardLoop wraps", ANIM_FORWARD_LOOP, frame, 63, 3 / 30.0f, false, 0},
        {"forwardLoop, huge step", ANIM_FORWARD_LOOP, 2.05, 1, 1 / 30.0f, false, 0},
        {"forwardOnce stops at the end", ANIM_FORWARD_ONCE, frame, 65, 1.99f, true, 1},
        {"forwardOnce, one huge step", ANIM_FORWARD_ONCE, 100.0, 1, 1.99f, true, 1},
        {"forwardOnce, not yet", ANIM_FORWARD_ONCE, frame, 30, 1.0f, false, 0},
        {"pingPong turns at the end", ANIM_PING_PONG, frame, 65, 1.99f - 5 / 30.0f, false, 0},
        {"pingPong back at 0 turns again", ANIM_PING_PONG, frame, 121, 1 / 30.0f, false, 0},
        {"pingPong, huge step", ANIM_PING_PONG, 91.0, 1, 0.99f, false, 0, 0.04f},
        {"backwardOnce holds", ANIM_BACKWARD_ONCE, frame, 10, 1.99f, false, 0},
        {"zero steps", ANIM_FORWARD_ONCE, 0.0, 100, 0.0f, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CClip clip("clip");
        clip.LoadAnimation("animation/test.xml", "other");
        clip.SetAnimType(c.type);
        g_ends = 0;
        clip.SetEndCallback(CountEnd, nullptr);
        clip.Play(true);
        for (int i = 0; i < c.updates; ++i)
            Advance(clip, c.dt);
        EXPECT_NEAR(clip.GetTime(), c.time, c.tolerance);
        EXPECT_EQ(clip.IsStopped(), c.stopped);
        // However far a huge step overshoots, the end is reported once, and loops and ping-pong
        // don't report one.
        EXPECT_EQ(g_ends, c.ends);
    }
}

TEST(CClip, PlayAndStopSetTheTimeByType)
{
    ClipWorld world;
    struct Case
    {
        int type;
        float playFrom;
        float stopAt;
    };
    // Stop goes to where the type comes to rest: a "once" type jumps to its finish, while loops
    // and ping-pong return to where they start.
    const std::vector<Case> cases = {
        {ANIM_FORWARD_ONCE, 0.0f, 1.99f}, {ANIM_BACKWARD_ONCE, 1.99f, 0.0f},
        {ANIM_FORWARD_LOOP, 0.0f, 0.0f},  {ANIM_BACKWARD_LOOP, 1.99f, 1.99f},
        {ANIM_PING_PONG, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        CClip clip("clip");
        clip.LoadAnimation("animation/test.xml", "other");
        EXPECT_TRUE(clip.IsStopped());
        clip.SetAnimType(c.type);
        // Without a restart the time stays at 0, even for the backward types, which start from
        // 1.99 when told to play from the start.
        clip.Play(false);
        EXPECT_FALSE(clip.IsStopped());
        EXPECT_EQ(clip.GetTime(), 0.0f);
        clip.Play(true);
        EXPECT_EQ(clip.GetTime(), c.playFrom);
        g_ends = 0;
        // Set after both Play calls, so the single count below comes from Stop, which reports an
        // end although the clip never ran to it.
        clip.SetEndCallback(CountEnd, nullptr);
        clip.Stop();
        EXPECT_TRUE(clip.IsStopped());
        EXPECT_EQ(clip.GetTime(), c.stopAt);
        EXPECT_EQ(g_ends, 1);
    }
}

TEST(CClip, PlayingInAFadingWindowEndsFullyVisible)
{
    ClipWorld world;
    CBaseObject window("window");
    auto* clip = new CClip("clip");
    window.AddChild(clip);
    clip->LoadAnimation("animation/test.xml", "other");
    clip->SetAnimType(ANIM_FORWARD_LOOP);
    clip->Play(true);
    // Steps of 15 land exactly on 255, so the last round leaves the window fully opaque.
    for (int alpha = 0; alpha <= 255; alpha += 15)
    {
        window.SetColor(Color(float(alpha), 255.0f, 255.0f, 255.0f), true);
        // The update goes in at the window and reaches the clip as its child, with the window's
        // new colour already set.
        Advance(window, 0.04);
    }
    // The clip's own alpha must still be 255. If a faded value were stored as its own, the fade
    // would build up from frame to frame and the clip would stay dim.
    EXPECT_EQ(clip->GetOwnColor().a, 255);
    EXPECT_EQ(clip->GetColor().a, 255);
    EXPECT_EQ(clip->GetParts()[0]->GetImage()->GetColor().a, 255);

    // And a half-faded window gives the part half its keyframe alpha.
    window.SetColor(Color(128.0f, 255.0f, 255.0f, 255.0f), true);
    // The part is posed again on several frames, and its alpha must stay 128 and not be halved
    // once more by each of them.
    for (int i = 0; i < 10; ++i)
        Advance(window, 0.04);
    EXPECT_EQ(clip->GetParts()[0]->GetColor().a, 128);
}

TEST(CClip, SecondLoadReplacesThePartsAndAFailedOneKeepsThem)
{
    ClipWorld world;
    CClip clip("clip");
    clip.LoadAnimation("animation/test.xml", "move");
    clip.LoadAnimation("animation/test.xml", "other");
    ASSERT_EQ(clip.GetParts().size(), 1u);
    EXPECT_EQ(clip.GetChildCount(), 1u);
    EXPECT_EQ(clip.GetChild("body", true), nullptr);
    // The replaced parts have given back their textures, not just left the list of children.
    EXPECT_EQ(world.Refs("images/body.png"), 0);
    EXPECT_EQ(clip.GetDuration(), 1.99f);

    std::string printed = Printed([&] { clip.LoadAnimation("animation/test.xml", "nope"); });
    EXPECT_NE(printed.find("Info: Animation not found! animation/test.xml - nope"), std::string::npos);
    // The output is captured but not compared, as what matters here is that a missing file leaves
    // the loaded parts alone.
    Printed([&] { clip.LoadAnimation("animation/missing.xml", "move"); });
    ASSERT_EQ(clip.GetParts().size(), 1u);
    EXPECT_EQ(clip.GetParts()[0]->GetName(), "single");
    EXPECT_EQ(clip.GetDuration(), 1.99f);

    // The first animation when no name is given.
    clip.LoadAnimation("animation/test.xml", "");
    // The first animation is "move", which lasts 1 s, so the duration tells it apart from the 1.99
    // s of "other".
    EXPECT_EQ(clip.GetDuration(), 1.0f);
}

TEST(CClip, MissingAnimationOrZeroDurationPlaysNothing)
{
    ClipWorld world;
    CClip missing("missing");
    Printed([&] { missing.LoadAnimation("animation/missing.xml", "move"); });
    // Playing a clip with nothing loaded is allowed, and its time stays at 0 through the updates.
    missing.Play(true);
    for (int i = 0; i < 5; ++i)
        Advance(missing, 0.04);
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(missing.GetTime(), 0.0f);

    for (int type : {ANIM_FORWARD_LOOP, ANIM_PING_PONG, ANIM_FORWARD_ONCE})
    {
        SCOPED_TRACE(type);
        CClip still("still");
        still.LoadAnimation("animation/test.xml", "still");
        still.SetAnimType(type);
        still.Play(true);
        for (int i = 0; i < 5; ++i)
            Advance(still, 0.04);
        // The part has keys at 0 and 1, but with a duration of 0 it must hold the first one, x =
        // 1. Dividing by that duration would give a value that is not finite.
        Vector p = still.GetParts()[0]->GetPosition();
        EXPECT_TRUE(std::isfinite(p.x));
        EXPECT_EQ(p.x, 1.0f);
    }
}

TEST(CClip, LayoutAttributes)
{
    ClipWorld world;
    struct Case
    {
        const char* xml;
        int type;
        bool stopped;
    };
    // "loop" is not a known type name and ends up as ANIM_FORWARD_ONCE, the same as no animType at
    // all. A playFromStart of "0" leaves the clip stopped, as does leaving it out.
    const std::vector<Case> cases = {
        {R"(<object type="clip" id="c" path="animation/test.xml" animation="move" animType="pingPong"
            playFromStart="true"/>)",
         ANIM_PING_PONG, false},
        {R"(<object type="clip" id="c" path="animation/test.xml" animation="move"/>)", ANIM_FORWARD_ONCE,
         true},
        {R"(<object type="clip" id="c" path="animation/test.xml" animType="loop" playFromStart="0"/>)",
         ANIM_FORWARD_ONCE, true},
        {R"(<object type="clip" id="c" path="animation/test.xml" animType="backwardLoop"/>)",
         ANIM_BACKWARD_LOOP, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml));
        CBaseObject holder("holder");
        // Loaded through a parent, so that type="clip" has to create the object before its
        // attributes are read.
        holder.LoadFromXml(doc.first_child(), &holder);
        auto* clip = dynamic_cast<CClip*>(holder.GetChild("c"));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->GetAnimType(), c.type);
        EXPECT_EQ(clip->IsStopped(), c.stopped);
        // Holds for the cases without an animation name too, since they get the first one, "move",
        // which has two top-level parts.
        EXPECT_EQ(clip->GetParts().size(), 2u);
    }
}

TEST(CClip, PartsNestedPastSixtyFourLevelsAreLeftOut)
{
    ClipWorld world;
    struct Case
    {
        int levels;
        int kept;
        bool told;
    };
    for (const Case& c : std::vector<Case>{{63, 63, false}, {64, 64, false}, {65, 64, true}})
    {
        SCOPED_TRACE(c.levels);
        // The animation has no id, and the empty name passed below picks it as the first one.
        std::string xml = "<clip><a time=\"1\">";
        // The outermost element is a part and those inside it are movingParts, so the closing tags
        // are added in reverse order.
        for (int i = 0; i < c.levels; ++i)
            xml += i == 0 ? "<part texture=\"images/arm.png\">" : "<movingPart texture=\"images/arm.png\">";
        for (int i = c.levels - 1; i >= 0; --i)
            xml += i == 0 ? "</part>" : "</movingPart>";
        xml += "</a></clip>";
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml.c_str()));
        CClip clip("clip");
        // Going past the limit is not a failed load: with 65 levels it still returns true, keeps
        // 64 and prints a message.
        std::string printed = Printed([&] { EXPECT_TRUE(clip.LoadAnimation(doc.document_element(), "")); });
        int depth = 0;
        // Goes down through the first part of each level until one has no parts, which counts the
        // levels that were kept.
        for (CClip* node = &clip; !node->GetParts().empty(); node = node->GetParts()[0])
            ++depth;
        EXPECT_EQ(depth, c.kept);
        EXPECT_EQ(printed.find("Info: Clip is nested too deeply!") != std::string::npos, c.told);
    }
}

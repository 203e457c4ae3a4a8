// Cut-scenes: subtitles follow the video's own clock, the skip question
// freezes it, and the follow-up runs exactly once however the video ends.
#include "cinematic/CCutScene.h"

#include "QOR/actions/CCallbackAction.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/video/CVideoObject.h"
#include "support/ProbeScene.h"

#include "theora/TheoraVideoClip.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using game::CCutScene;
using qortest::GameHarness;
using qortest::ProbeScene;

// Stage writes the fixture under this path and loads it from the same one, so the two cannot drift
// apart.
const char* const kFixture = "xml/screens/cinematic/fixture.xml";

// A running game with one cut-scene on a probe scene, built anew for each test. The cut-scene is
// named "start", and that name is part of every path looked up here and the sender of its events.
struct Stage
{
    GameHarness game;
    ProbeScene* scene = nullptr;
    CCutScene* cutScene = nullptr;
    int followUps = 0;

    // The order matters. The fixture is written before Start, the caller's hook runs once the
    // probe scene is open but before Load, and the follow-up is set before the cut-scene can end.
    // The single step at the end leaves the cut-scene still in its fade-in.
    explicit Stage(const std::function<void(GameHarness&)>& beforeLoad = nullptr)
    {
        game.WriteResource(kFixture, "<cinematic>"
                                     "<video video=\"video/cinematic_start.ogv\" audio=\"cinematic_start\"/>"
                                     "<subtitles>"
                                     "<subtitle id=\"cinematic_start_1\" start=\"0.5\" end=\"1.0\"/>"
                                     "<subtitle id=\"cinematic_start_2\" start=\"1.5\" end=\"2.0\"/>"
                                     "</subtitles></cinematic>");
        game.Start();
        scene = qortest::OpenProbeScene(game);
        if (beforeLoad)
            beforeLoad(game);
        cutScene = new CCutScene("start");
        // The callback gets the counter's address and adds one on each run, so a test can tell a
        // missing follow-up from one that ran twice. The address stays good because a Stage is
        // never copied or moved.
        cutScene->SetFollowUpAction1(
            new QOR::CCallbackAction(&followUps, [](void* count) { ++*static_cast<int*>(count); }));
        cutScene->Load(kFixture);
        scene->AddChild(cutScene);
        game.Step();
    }

    TheoraVideoClip* Clip() { return cutScene->GetVideo()->GetClip(); }
    float Time() { return Clip()->getTimePosition(); }
    QOR::CBaseObject* Panel() { return game.Find("scene_probe/start/Container/subtitlePanel"); }
    // True only if the panel and the label are both visible and the text equals the string table's
    // entry for the key. Comparing with the table keeps the tests independent of the language.
    bool Showing(const char* key)
    {
        auto* label =
            dynamic_cast<QOR::CLabelObject*>(game.Find("scene_probe/start/Container/subtitleLabel"));
        return Panel()->IsVisible() && label && label->IsVisible() &&
               label->GetText() == game.Engine().m_StringTable.GetString(key);
    }
    // The question is "start/skip", a direct child of the cut-scene. The button that opens it is
    // "start/Container/skip".
    bool Asking() { return game.Find("scene_probe/start/skip") != nullptr; }
    // A failed ASSERT_TRUE leaves only this helper. The calling test carries on with its next
    // line.
    void StepUntilTime(float t)
    {
        ASSERT_TRUE(game.StepUntil([&] { return Time() >= t; }, 10000));
    }
};

TEST(CCutScene, SubtitlesFollowTheClipAndFreezeDuringTheSkipQuestion)
{
    Stage s;
    // Time and Showing use the clip and the panel without a null test, so both are checked before
    // the first frame is judged.
    ASSERT_NE(s.Clip(), nullptr);
    ASSERT_NE(s.Panel(), nullptr);

    // Every frame up to 2.2 s of video: a subtitle is on screen exactly within its times.
    s.game.StepUntil(
        [&]
        {
            // The time is read once per frame, so all checks of that frame use the same value. The
            // ranges are half open: at 0.5 the first subtitle is up, at 1.0 it is already gone.
            const float t = s.Time();
            const bool first = t >= 0.5f && t < 1.0f;
            const bool second = t >= 1.5f && t < 2.0f;
            EXPECT_EQ(s.Panel()->IsVisible(), first || second) << "at " << t;
            if (first || second)
            {
                EXPECT_TRUE(s.Showing(first ? "cinematic_start_1" : "cinematic_start_2")) << "at " << t;
            }
            return t >= 2.2f;
        },
        10000);
    // 2.2 s lies past the end of the last subtitle at 2.0, while the video itself is still
    // running, so no follow-up may have run yet.
    EXPECT_FALSE(s.Panel()->IsVisible());
    EXPECT_EQ(s.followUps, 0);
}

TEST(CCutScene, TheQuestionPausesVideoAndMusicAndNoGoesOn)
{
    Stage s;
    // 0.6 s lies within the first subtitle, which runs from 0.5 to 1.0.
    s.StepUntilTime(0.6f);
    ASSERT_TRUE(s.Showing("cinematic_start_1"));
    ASSERT_TRUE(s.game.ClickObject("scene_probe/start/Container/skip"));
    ASSERT_TRUE(s.Asking());
    const float frozen = s.Time();
    // Without the freeze, this second would carry the clip from about 0.6 to 1.6, into the second
    // subtitle. An unchanged time and the first subtitle still showing prove that both stand
    // still.
    s.game.StepFor(1000);
    EXPECT_EQ(s.Time(), frozen);
    EXPECT_TRUE(s.Showing("cinematic_start_1"));
    EXPECT_FALSE(s.game.Engine().m_SoundManager.IsPlaying("cinematic_start"));
    // The button is disabled while the question is open, so a second question cannot be opened
    // over the first.
    EXPECT_TRUE(s.game.Find("scene_probe/start/Container/skip")->IsDisabled());

    ASSERT_TRUE(s.game.ClickObject("scene_probe/start/skip/no"));
    // Time for the question to close and for the clip to move measurably past the frozen position.
    s.game.StepFor(300);
    EXPECT_GT(s.Time(), frozen);
    EXPECT_TRUE(s.game.Engine().m_SoundManager.IsPlaying("cinematic_start"));
    EXPECT_FALSE(s.game.Find("scene_probe/start/Container/skip")->IsDisabled());
    EXPECT_FALSE(s.Asking());
    EXPECT_EQ(s.followUps, 0);
}

TEST(CCutScene, NaturalEndFinishesOnceAndStopsTheMusic)
{
    Stage s;
    ASSERT_TRUE(s.game.StepUntil([&] { return s.followUps > 0; }, 12000));
    EXPECT_TRUE(s.cutScene->IsFinished());
    EXPECT_FALSE(s.game.Engine().m_SoundManager.IsPlaying("cinematic_start"));
    // The wait above ends at the first follow-up, so two more seconds are stepped to catch a
    // second one.
    s.game.StepFor(2000);
    EXPECT_EQ(s.followUps, 1);
}

TEST(CCutScene, ConfirmedSkipFinishesOnceAndGivesBackTheMouseAndPausedSounds)
{
    // The sound that played before the cut-scene (paused by Load) comes back.
    Stage s(
        [](GameHarness& game)
        {
            // This runs inside Stage's constructor, before Load, so the track is already playing
            // when the cut-scene takes over the sound.
            game.Engine().m_SoundManager.Play("title_track");
            game.Step();
        });
    QOR::CSoundManager& sounds = s.game.Engine().m_SoundManager;
    EXPECT_FALSE(sounds.IsPlaying("title_track"));
    // By 0.3 s the clip is running, so the fade-in is over, and no subtitle is up yet.
    s.StepUntilTime(0.3f);

    // While it plays, a click anywhere is the cut-scene's.
    s.scene->events.clear();
    s.game.ClickAt(s.game.ToWindow(QOR::Vector(0.0f, 0.0f)));
    // back() on an empty vector is undefined, so the test must stop here if no event came.
    ASSERT_FALSE(s.scene->events.empty());
    EXPECT_EQ(s.scene->events.back().sender, "start");

    ASSERT_TRUE(s.game.ClickObject("scene_probe/start/Container/skip"));
    s.game.StepFor(300);
    ASSERT_TRUE(s.game.ClickObject("scene_probe/start/skip/yes"));
    // Finishing has two stages: the click marks the cut-scene finished and brings the sounds back
    // at once, while the follow-up waits for the fade-out.
    EXPECT_TRUE(s.cutScene->IsFinished());
    EXPECT_EQ(s.followUps, 0); // after the fade-out
    EXPECT_TRUE(sounds.IsPlaying("title_track"));
    EXPECT_FALSE(sounds.IsPlaying("cinematic_start"));

    // Earlier events from "start" are dropped, so the loop sees only what this click causes. No
    // event at all is also fine, since the cut-scene just must not be the one to take it.
    s.scene->events.clear();
    s.game.ClickAt(s.game.ToWindow(QOR::Vector(0.0f, 0.0f)));
    for (const qortest::RecordedEvent& e : s.scene->events)
        EXPECT_NE(e.sender, "start");

    s.game.StepFor(8000);
    EXPECT_EQ(s.followUps, 1);
    EXPECT_FALSE(s.game.Find("scene_probe/start/Container")->IsVisible());
}

TEST(CCutScene, SkipConfirmedDuringTheFadeInNeverStartsTheVideo)
{
    Stage s;
    // No wait for the clip comes first: only Stage's single step has run, so the click falls in
    // the fade-in.
    ASSERT_TRUE(s.game.ClickObject("scene_probe/start/Container/skip"));
    s.game.StepFor(300);
    ASSERT_TRUE(s.game.ClickObject("scene_probe/start/skip/yes"));
    s.game.StepFor(2000);
    EXPECT_EQ(s.followUps, 1);
    // The exact comparison is intended: a clip that never started has not moved from zero at all.
    EXPECT_EQ(s.Time(), 0.0f);
    EXPECT_FALSE(s.game.Engine().m_SoundManager.IsPlaying("cinematic_start"));
}

TEST(CCutScene, MissingFileOrVideoStillEndsAfterTheFadeIn)
{
    // Three ways to have nothing to play: no file, a file without a video, and a video that does
    // not exist. The null entry writes no resource, so Load meets a missing file.
    const char* const bodies[] = {
        nullptr, // no file at all
        "<cinematic/>",
        "<cinematic><video video=\"video/none.ogv\" audio=\"none\"/></cinematic>",
    };
    for (const char* body : bodies)
    {
        SCOPED_TRACE(body ? body : "no file");
        GameHarness game;
        if (body)
            game.WriteResource("xml/screens/cinematic/broken.xml", body);
        game.Start();
        ProbeScene* scene = qortest::OpenProbeScene(game);
        int followUps = 0;
        // Built by hand, because Stage would write its own working fixture.
        auto* cutScene = new CCutScene("start");
        cutScene->SetFollowUpAction1(
            new QOR::CCallbackAction(&followUps, [](void* count) { ++*static_cast<int*>(count); }));
        cutScene->Load("xml/screens/cinematic/broken.xml");
        scene->AddChild(cutScene);
        // Time enough for the fade-in to pass and the follow-up to run, with no clip to wait for.
        game.StepFor(1500);
        EXPECT_EQ(followUps, 1);
    }
}
} // namespace

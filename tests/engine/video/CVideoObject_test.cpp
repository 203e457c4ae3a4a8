/*
 * Plays short Theora clips, encoded by the tests themselves, through CVideoObject and reads the
 * resulting texture back from a recording Direct3D 9 device. Most tests write a clip as a
 * resource, load it, and then take turns between the video manager's update, which moves the
 * clock, and Draw, which brings frames to the texture and reports the end; DrawUntil runs that
 * loop. A clip that is not opaque carries colour in its left half and alpha in its right half, so
 * its texture is half as wide as the clip.
 */
#include "QOR/video/CVideoObject.h"

#include "QOR/gui/CGuiFactory.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/sound/CSound.h"
#include "QOR/sound/CSoundManager.h"
#include "support/EngineHarness.h"
#include "support/OggFixture.h"
#include "support/Printed.h"
#include "support/TheoraFixture.h"

#include "d3d9/RecordingDevice.h"
#include "d3d9/d3d9.h"
#include "theora/TheoraVideoClip.h"
#include "theora/TheoraVideoManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace QOR;
using qortest::EngineHarness;
using qortest::Rgb;
using qortest::TheoraClipSpec;

namespace
{
// Theora is lossy and stores luma and chroma instead of RGB, so decoded colours are compared with
// some slack.
constexpr int kTolerance = 14;

std::string Clip(const TheoraClipSpec& spec)
{
    const std::vector<unsigned char> bytes = qortest::EncodeTheoraClip(spec);
    return std::string(bytes.begin(), bytes.end());
}

// The default size is a multiple of 16 both ways, matching the blocks Theora codes in.
TheoraClipSpec Frames(int frames, int width = 32, int height = 16)
{
    TheoraClipSpec spec;
    spec.frames = frames;
    spec.width = width;
    spec.height = height;
    return spec;
}

// Texel (B, G, R, A) of the video texture.
struct Texel
{
    int b, g, r, a;
};

class VideoObjectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        harness.Start();
        // manager() dereferences this pointer, so a test must not go on without it.
        ASSERT_NE(engine().m_VideoManager, nullptr);
    }

    CGameEngine& engine() { return harness.Engine(); }
    TheoraVideoManager& manager() { return *engine().m_VideoManager; }

    UINT TextureWidth(const CVideoObject& video)
    {
        IDirect3DTexture9* texture = video.GetVideoTexture().texture;
        // Width 0 stands for no texture, so a test fails on its comparison and not on a null
        // pointer.
        if (!texture)
            return 0;
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        return desc.Width;
    }

    Texel TexelAt(const CVideoObject& video, int x, int y)
    {
        IDirect3DTexture9* texture = video.GetVideoTexture().texture;
        const std::vector<uint8_t>* pixels = texture ? d3d9::TexturePixels(texture) : nullptr;
        // Real channels lie between 0 and 255, so -1 marks a texel that could not be read.
        if (!pixels || pixels->empty())
            return {-1, -1, -1, -1};
        // Rows follow each other without padding, four bytes per texel: (10, 10) in a texture 32
        // wide starts at byte (10 * 32 + 10) * 4 = 1320.
        const size_t at = (static_cast<size_t>(y) * TextureWidth(video) + x) * 4;
        return {(*pixels)[at], (*pixels)[at + 1], (*pixels)[at + 2], (*pixels)[at + 3]};
    }

    // Turns of the video clock and draws until the predicate holds.
    bool DrawUntil(CVideoObject& video, const std::function<bool()>& done, float step = 1.0f / 30.0f,
                   int turns = 400)
    {
        // The predicate is tested before each turn and once more after the last, so the final turn
        // counts too. The defaults allow about 13 seconds of video time.
        for (int i = 0; i < turns; ++i)
        {
            if (done())
                return true;
            // The clip can vanish during the loop when it is destroyed at its end, so it is looked
            // up again each turn. Frames are decoded on worker threads, and waiting for them keeps
            // the clock from running ahead.
            if (video.GetClip())
                video.GetClip()->waitForCache(1.0f, 0.2f);
            manager().update(step);
            video.Draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    EngineHarness harness;
};

struct CallCounter
{
    int calls = 0;
    // Static, because the callback is a plain function that gets the counter back through its data
    // pointer.
    static void Count(void* data) { ++static_cast<CallCounter*>(data)->calls; }
};
} // namespace

TEST_F(VideoObjectTest, NonOpaqueVideoUploadsColourWithAlphaFromTheRightHalf)
{
    TheoraClipSpec spec = Frames(1, 64, 32);
    // Grey 128 on the right is meant to arrive as alpha 128 beside the colour on the left.
    spec.pixel = [](int, int x, int) { return x < 32 ? Rgb{200, 40, 40} : Rgb{128, 128, 128}; };
    harness.WriteResource("video/split.ogv", Clip(spec));

    CVideoObject video("video");
    // Scales other than the default show what Load changes: x is halved to 0.5, and y keeps its 2.
    // The size stays that of the whole clip.
    video.SetScaleF(1.0f, 2.0f, 0.0f);
    video.Load("video/split.ogv", true, false, false, false);
    ASSERT_NE(video.GetClip(), nullptr);
    EXPECT_FLOAT_EQ(video.GetScale().x, 0.5f);
    EXPECT_FLOAT_EQ(video.GetScale().y, 2.0f);
    EXPECT_FLOAT_EQ(video.GetSize().x, 64.0f);
    EXPECT_FLOAT_EQ(video.GetSize().y, 32.0f);
    EXPECT_EQ(TextureWidth(video), 32u);
    const Texel t = TexelAt(video, 10, 10);
    EXPECT_NEAR(t.r, 200, kTolerance);
    EXPECT_NEAR(t.g, 40, kTolerance);
    EXPECT_NEAR(t.b, 40, kTolerance);
    EXPECT_NEAR(t.a, 128, kTolerance);
}

TEST_F(VideoObjectTest, OpaqueVideoKeepsItsScaleAndFullWidth)
{
    TheoraClipSpec spec = Frames(1, 64, 32);
    spec.pixel = [](int, int, int) { return Rgb{40, 200, 40}; };
    harness.WriteResource("video/plain.ogv", Clip(spec));
    CVideoObject video("video");
    const std::string out =
        qortest::Printed([&] { video.Load("video/plain.ogv", true, false, false, true); });
    EXPECT_NE(out.find("Info: Video size: 64 32\n"), std::string::npos) << out;
    EXPECT_FLOAT_EQ(video.GetScale().x, 1.0f);
    EXPECT_EQ(TextureWidth(video), 64u);
    // Column 60 lies in the right half, which is part of the picture only in an opaque clip. Alpha
    // does not come from the lossy data there, so it is compared exactly.
    const Texel t = TexelAt(video, 60, 30);
    EXPECT_NEAR(t.g, 200, kTolerance);
    EXPECT_EQ(t.a, 255);
    EXPECT_NEAR(video.GetDuration(), 1.0f / 30.0f, 1e-6);
}

TEST_F(VideoObjectTest, EndCallbackOfAVideoThatStaysAtItsEndFiresOnce)
{
    harness.WriteResource("video/short.ogv", Clip(Frames(3)));
    CVideoObject video("video");
    CallCounter counter;
    video.SetEndCallback(&counter, &CallCounter::Count);
    video.Load("video/short.ogv", true, false, false, true);
    ASSERT_TRUE(DrawUntil(video, [&] { return counter.calls > 0; }));
    // Twenty more turns past the end must not report it again.
    for (int i = 0; i < 20; ++i)
    {
        manager().update(1.0f / 30.0f);
        EXPECT_EQ(video.Draw(), 0);
    }
    EXPECT_EQ(counter.calls, 1);
    EXPECT_NE(video.GetClip(), nullptr) << "the last frame stays";
    EXPECT_TRUE(video.IsVisible());

    // Played again from the start, it reports its next end too.
    video.Stop();
    video.Play();
    // Stop and Play together start the clip over, so it no longer counts as done and its end can
    // be reported a second time.
    EXPECT_FALSE(video.GetClip()->isDone());
    ASSERT_TRUE(DrawUntil(video, [&] { return counter.calls > 1; }));
    EXPECT_EQ(counter.calls, 2);
}

TEST_F(VideoObjectTest, DestroyAtEndCallsBackOnceAndHides)
{
    harness.WriteResource("video/short.ogv", Clip(Frames(3)));
    CVideoObject video("video");
    CallCounter counter;
    video.SetEndCallback(&counter, &CallCounter::Count);
    video.Load("video/short.ogv", true, false, true, true);
    // The clip is released at its end, so a null clip is the sign to wait for.
    ASSERT_TRUE(DrawUntil(video, [&] { return video.GetClip() == nullptr; }));
    EXPECT_EQ(counter.calls, 1);
    EXPECT_FALSE(video.IsVisible());
    EXPECT_EQ(video.GetVideoTexture().texture, nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(video.Draw(), 0);
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(VideoObjectTest, LoopingVideoNeverCallsBack)
{
    harness.WriteResource("video/short.ogv", Clip(Frames(3)));
    CVideoObject video("video");
    CallCounter counter;
    video.SetEndCallback(&counter, &CallCounter::Count);
    video.Load("video/short.ogv", true, true, true, true);
    // The predicate stays false so that the full 60 turns run: two seconds for a clip of a tenth
    // of a second, many times past its end. The destroy flag is set too and must have no effect
    // while looping.
    DrawUntil(
        video, [] { return false; }, 1.0f / 30.0f, 60);
    EXPECT_EQ(counter.calls, 0);
    EXPECT_NE(video.GetClip(), nullptr);
    EXPECT_TRUE(video.IsVisible());
}

TEST_F(VideoObjectTest, VideoLoadedStoppedShowsItsFirstFrameUntilPlay)
{
    harness.WriteResource("video/four.ogv", Clip(Frames(4)));
    CVideoObject video("video");
    video.Load("video/four.ogv", false, false, false, true);
    ASSERT_NE(video.GetClip(), nullptr);
    EXPECT_TRUE(video.GetClip()->isPaused());
    // No Draw has run yet, so the first frame must have reached the texture during Load.
    const Texel first = TexelAt(video, 4, 4);
    EXPECT_NEAR(first.r, qortest::FrameColor(0).r, kTolerance);
    // Five seconds of clock time would outlast the four frames by far, yet a paused clip stays at
    // 0.
    DrawUntil(
        video, [] { return false; }, 0.5f, 10);
    EXPECT_FLOAT_EQ(video.GetClip()->getTimePosition(), 0.0f);
    EXPECT_NEAR(TexelAt(video, 4, 4).g, qortest::FrameColor(0).g, kTolerance);

    video.Play();
    EXPECT_FALSE(video.GetClip()->isPaused());
    // Frame 3, the last of four, begins at 3/30 of a second. The extra Draw afterwards makes sure
    // that it is in the texture.
    DrawUntil(video, [&] { return video.GetClip()->getTimePosition() >= 3.0f / 30.0f; });
    video.Draw();
    EXPECT_NEAR(TexelAt(video, 4, 4).b, qortest::FrameColor(3).b, kTolerance);
}

TEST_F(VideoObjectTest, MissingOrBadFilesMakeNoClipAndSaySo)
{
    harness.WriteResource("video/empty.ogv", "");
    harness.WriteResource("video/junk.ogv", std::string(500, 'x'));
    harness.WriteResource("video/folder/inside.txt", "x");
    // Four different failures: no file, no bytes, bytes that are no video, and a folder in place
    // of a file.
    const char* paths[] = {"video/missing.ogv", "video/empty.ogv", "video/junk.ogv", "video/folder"};
    for (const char* path : paths)
    {
        SCOPED_TRACE(path);
        CVideoObject video("video");
        const std::string out = qortest::Printed([&] { video.Load(path, true, false, false, false); });
        EXPECT_NE(out.find(std::string("Info: Can't load video: ") + path + "\n"), std::string::npos) << out;
        EXPECT_EQ(video.GetClip(), nullptr);
        // The clip is requested as not opaque, so this also shows that x is not halved when
        // loading fails.
        EXPECT_FLOAT_EQ(video.GetScale().x, 1.0f);
        video.Play();
        video.Stop();
        EXPECT_EQ(video.Draw(), 0);
    }
}

TEST_F(VideoObjectTest, FailedLoadKeepsThePreviousClip)
{
    harness.WriteResource("video/good.ogv", Clip(Frames(2)));
    CVideoObject video("video");
    video.Load("video/good.ogv", true, false, false, false);
    TheoraVideoClip* clip = video.GetClip();
    ASSERT_NE(clip, nullptr);
    // The flags are the opposite of those in the first load where it matters, so one taken over
    // from the failed load would show below.
    video.Load("video/missing.ogv", true, true, true, true);
    EXPECT_EQ(video.GetClip(), clip);
    EXPECT_EQ(video.GetVideoPath(), "video/good.ogv");
    EXPECT_FALSE(video.IsOpaque());
    EXPECT_FLOAT_EQ(video.GetScale().x, 0.5f);
}

TEST_F(VideoObjectTest, SecondLoadReleasesTheFirstClipAndTexture)
{
    harness.WriteResource("video/small.ogv", Clip(Frames(2, 32, 16)));
    harness.WriteResource("video/large.ogv", Clip(Frames(2, 64, 32)));
    CVideoObject video("video");
    video.Load("video/small.ogv", true, false, false, false);
    // Half of the 32 pixels, since the clip is not opaque. The larger clip gives half of 64.
    ASSERT_EQ(TextureWidth(video), 16u);
    video.Load("video/large.ogv", true, false, false, false);
    ASSERT_NE(video.GetClip(), nullptr);
    EXPECT_EQ(TextureWidth(video), 32u) << "a new texture of the new size";
    // Halving again on the second load would give 0.25.
    EXPECT_FLOAT_EQ(video.GetScale().x, 0.5f) << "the x scale is halved once";
    EXPECT_FLOAT_EQ(video.GetSize().x, 64.0f);
}

TEST_F(VideoObjectTest, LayoutAttributesAndGuiType)
{
    harness.WriteResource("video/four.ogv", Clip(Frames(4)));
    __abstractGuiCreator* creator = GetEngineGuiFactory()->GetCreator("video");
    ASSERT_NE(creator, nullptr);
    // The creator returns a base pointer that the test owns; the cast proves that the name "video"
    // makes a CVideoObject.
    std::unique_ptr<CBaseObject> made(creator->Create());
    auto* video = dynamic_cast<CVideoObject*>(made.get());
    ASSERT_NE(video, nullptr);

    pugi::xml_document doc;
    // The flags spell true in four ways, "yes", "1", "T" and "true", and each must be understood.
    ASSERT_TRUE(
        doc.load_string("<video video='video/four.ogv' play_from_start='yes' loop='1' destroy_at_end='T'"
                        " opaque='true' music='unknown_music'/>"));
    video->LoadXmlAttributes(doc.first_child());
    ASSERT_NE(video->GetClip(), nullptr);
    EXPECT_EQ(video->GetMusic(), "unknown_music");
    EXPECT_EQ(video->GetVideoPath(), "video/four.ogv");
    EXPECT_TRUE(video->IsOpaque());
    EXPECT_TRUE(video->IsDestroyAtEnd());
    EXPECT_TRUE(video->GetClip()->getAutoRestart());
    EXPECT_FALSE(video->GetClip()->isPaused());
    video->Play(); // an unknown music is skipped
}

TEST(VideoObjectWithoutEngine, LoadStoresItsArgumentsAndDrawsNothing)
{
    // This test uses no fixture, so no engine runs. The arguments are stored all the same, unlike
    // a failed load with an engine, which keeps the earlier ones.
    ASSERT_EQ(g_Engine, nullptr);
    CVideoObject video("video");
    video.Load("video/any.ogv", true, true, true, true);
    EXPECT_EQ(video.GetClip(), nullptr);
    EXPECT_EQ(video.GetVideoPath(), "video/any.ogv");
    EXPECT_TRUE(video.IsOpaque());
    EXPECT_TRUE(video.IsDestroyAtEnd());
    EXPECT_EQ(video.Draw(), 0);
    video.Play();
}

TEST_F(VideoObjectTest, MusicStartsStopsAndPausesWithTheVideo)
{
    qortest::OggTone tone;
    // Two seconds of tone outlast the four frames by far, so a silence below comes from the
    // video's calls and not from the end of the sound.
    tone.seconds = 2.0f;
    const std::vector<unsigned char> ogg = qortest::MakeOggTone(tone);
    harness.WriteResource("sounds/music.ogg", std::string(ogg.begin(), ogg.end()));
    harness.WriteResource("xml/sounds.xml",
                          R"(<sounds><sound name="music" path="sounds/music.ogg"/></sounds>)");
    harness.WriteResource("video/four.ogv", Clip(Frames(4)));
    CSoundManager& sounds = engine().m_SoundManager;
    sounds.LoadSounds("xml/sounds.xml");
    ASSERT_NE(sounds.GetSound("music"), nullptr);

    CVideoObject video("video");
    // The music is named before loading, because a video played from the start begins it within
    // Load.
    video.SetMusic("music");
    video.Load("video/four.ogv", true, false, false, true);
    EXPECT_TRUE(sounds.IsPlaying("music")) << "a video played from the start brings its music";
    video.Stop();
    EXPECT_FALSE(sounds.IsPlaying("music"));
    video.Play();
    EXPECT_TRUE(sounds.IsPlaying("music"));

    // The clip is paused directly, past the video object, and OnRestore has to bring the music in
    // line with it. The mark checked last tells a paused sound from a stopped one.
    video.GetClip()->pause();
    video.OnRestore();
    EXPECT_FALSE(sounds.IsPlaying("music"));
    EXPECT_TRUE(sounds.GetSound("music")->IsPausedMarked());
}

/*
 * Plays encoded Theora clips through TheoraVideoManager and checks size, colours, frame timing,
 * pause, stop, looping, refusal of bad data and ownership. Most tests encode a clip in memory,
 * then repeat one cycle: move the clock with update, let the worker thread fill the cache with
 * waitForCache, and look at the frame that getNextFrame says is due. Encoded frames have a known
 * colour for each frame number, so a wrong frame shows up as a wrong colour. WatchedSource reports
 * which thread reads the data and when the source is freed.
 */
#include "support/Skip.h"
#include "support/TheoraFixture.h"
#include "support/Wait.h"
#include "theora/TheoraVideoClip.h"
#include "theora/TheoraVideoFrame.h"
#include "theora/TheoraVideoManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

using namespace qortest;

namespace
{

constexpr int kTolerance = 14; // lossy coding plus the YUV round trip

// Records the threads that use it after creation, and its own end.
class WatchedSource : public TheoraBufferSource
{
public:
    // deleted may be null when nobody watches the end. Otherwise it must outlive the source, whose
    // destructor sets it.
    WatchedSource(std::vector<unsigned char> bytes, std::atomic<bool>* deleted)
        : TheoraBufferSource(std::move(bytes)), m_Deleted(deleted)
    {
    }
    ~WatchedSource() override
    {
        if (m_Deleted)
            *m_Deleted = true;
    }
    int read(void* output, int n) override
    {
        Note();
        return TheoraBufferSource::read(output, n);
    }
    void seek(unsigned long at) override
    {
        Note();
        TheoraBufferSource::seek(at);
    }

    // Set by the test once createVideoClip has returned, since reads by the creating thread during
    // creation are allowed and must not count.
    std::atomic<bool> created{false};
    std::atomic<bool> touchedByCreator{false};
    // The thread that constructs the source, which is the test's own.
    std::thread::id creator = std::this_thread::get_id();

private:
    // Runs on whichever thread reads or seeks, so the flags it shares with the test are atomic.
    void Note()
    {
        if (created && std::this_thread::get_id() == creator)
            touchedByCreator = true;
    }
    std::atomic<bool>* m_Deleted;
};

using qortest::WaitUntil;

// The clip belongs to the manager and is given back through destroyVideoClip.
TheoraVideoClip* Create(TheoraVideoManager& manager, const TheoraClipSpec& spec,
                        TheoraOutputMode mode = TH_RGB, bool power2 = false)
{
    return manager.createVideoClip(new TheoraBufferSource(EncodeTheoraClip(spec)), mode, 0, power2);
}

// The stride counts pixels, not bytes. For a 40-wide RGBA frame with a stride of 64, pixel (39,
// 15) is at (15 * 64 + 39) * 4 = 3996.
Rgb PixelAt(const TheoraVideoFrame* frame, int x, int y)
{
    const unsigned char* p =
        frame->getBuffer() + (static_cast<size_t>(y) * frame->getStride() + x) * frame->getBytesPerPixel();
    return {p[0], p[1], p[2]};
}

void ExpectNear(Rgb actual, Rgb expected, const char* where)
{
    EXPECT_NEAR(actual.r, expected.r, kTolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, kTolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, kTolerance) << where;
}

// The frame number shown after advancing to the clip's time t.
long FrameAt(TheoraVideoClip* clip, float step)
{
    // The clock moves before the wait, so the cache is filled for the new time. The frame is not
    // popped, so a step of 0 simply looks at the current one.
    clip->update(step);
    clip->waitForCache(1.0f, 2.0f);
    TheoraVideoFrame* frame = clip->getNextFrame();
    // -1 means that no frame is due.
    return frame ? frame->getFrameNumber() : -1;
}

} // namespace

TEST(TheoraVideoClip, CreationKnowsSizeDurationAndFirstFrame)
{
    TheoraVideoManager manager;
    TheoraClipSpec spec;
    spec.width = 40;
    spec.height = 24;
    spec.frames = 6;
    spec.fpsNumerator = 24;
    TheoraVideoClip* clip = Create(manager, spec);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getWidth(), 40);
    EXPECT_EQ(clip->getHeight(), 24);
    // Without the power-of-two option the rows are packed, so the stride is the width.
    EXPECT_EQ(clip->getStride(), 40);
    // Six frames at 24 a second last 0.25 s.
    EXPECT_FLOAT_EQ(clip->getDuration(), 6.0f / 24.0f);
    EXPECT_EQ(clip->getNumFrames(), 6);
    EXPECT_FALSE(clip->getAutoRestart());
    EXPECT_FALSE(clip->isPaused());
    EXPECT_FLOAT_EQ(clip->getTimePosition(), 0.0f);

    TheoraVideoFrame* first = clip->getNextFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getFrameNumber(), 0);
    EXPECT_EQ(first->getBytesPerPixel(), 3);
    ExpectNear(PixelAt(first, 0, 0), FrameColor(0), "first pixel");
    ExpectNear(PixelAt(first, 39, 23), FrameColor(0), "last pixel");
    manager.destroyVideoClip(clip);
}

TEST(TheoraVideoClip, OutputModesAndStride)
{
    TheoraVideoManager manager;
    TheoraClipSpec spec;
    spec.width = 40;
    TheoraVideoClip* rgba = Create(manager, spec, TH_RGBA, true);
    ASSERT_NE(rgba, nullptr);
    // The power-of-two option rounds the row of 40 pixels up to 64.
    EXPECT_EQ(rgba->getStride(), 64);
    TheoraVideoFrame* frame = rgba->getNextFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getBytesPerPixel(), 4);
    // Byte 3 of a pixel is its alpha.
    EXPECT_EQ(frame->getBuffer()[3], 255);
    // The last column of a lower row comes out right only if the wider stride is used.
    ExpectNear(PixelAt(frame, 39, 15), FrameColor(0), "rgba");
    manager.destroyVideoClip(rgba);
}

// Each 8x8 block of the picture gets its own colour, so a wrong chroma row or
// column, a flipped picture or a wrong picture offset shows as a wrong block.
TEST(TheoraVideoClip, ColoursForEveryChromaLayoutAndPictureOffset)
{
    static const Rgb palette[] = {{230, 30, 30},  {30, 230, 30},  {30, 30, 230},
                                  {230, 230, 30}, {30, 230, 230}, {250, 250, 250}};
    // One block to the right moves one colour on and one block down moves two, so adjacent blocks
    // differ: the three rows use colours 0 1 2, 2 3 4 and 4 5 0.
    auto block = [](int x, int y) { return palette[((x / 8) + 2 * (y / 8)) % 6]; };
    struct Case
    {
        TheoraChroma chroma;
        int picX, picY;
    } cases[] = {
        {TheoraChroma::Yuv420, 0, 0}, {TheoraChroma::Yuv422, 0, 0}, {TheoraChroma::Yuv444, 0, 0},
        {TheoraChroma::Yuv420, 8, 6}, {TheoraChroma::Yuv444, 4, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.chroma) * 100 + c.picX * 10 + c.picY);
        TheoraVideoManager manager;
        TheoraClipSpec spec;
        spec.width = 24;
        spec.height = 24;
        // The offset moves the picture inside the coded frame. The clip must still report 24 x 24
        // and start at the picture's own corner.
        spec.picX = c.picX;
        spec.picY = c.picY;
        spec.frames = 1;
        spec.chroma = c.chroma;
        spec.pixel = [&](int, int x, int y) { return block(x, y); };
        TheoraVideoClip* clip = Create(manager, spec);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->getWidth(), 24);
        EXPECT_EQ(clip->getHeight(), 24);
        TheoraVideoFrame* frame = clip->getNextFrame();
        ASSERT_NE(frame, nullptr);
        // Checked at the centres, four pixels in from the block edges, where lossy coding and
        // shared chroma mix in the least of the neighbours.
        for (int by = 0; by < 3; ++by)
            for (int bx = 0; bx < 3; ++bx)
                ExpectNear(PixelAt(frame, bx * 8 + 4, by * 8 + 4), block(bx * 8, by * 8), "block centre");
        manager.destroyVideoClip(clip);
    }
}

TEST(TheoraVideoClip, FramesComeInOrderWithTheirColours)
{
    TheoraVideoManager manager;
    TheoraClipSpec spec;
    spec.frames = 8;
    TheoraVideoClip* clip = Create(manager, spec);
    ASSERT_NE(clip, nullptr);
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        clip->waitForCache(1.0f, 2.0f);
        TheoraVideoFrame* frame = clip->getNextFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getFrameNumber(), i);
        // At 30 frames a second frame 3 is due at 0.1 s.
        EXPECT_NEAR(frame->getTimeToDisplay(), i / 30.0f, 1e-5);
        ExpectNear(PixelAt(frame, 5, 5), FrameColor(i), "frame colour");
        clip->popFrame();
        EXPECT_EQ(clip->getNextFrame(), nullptr) << "the next frame is not due yet";
        // Moves the clock to the moment when the next frame becomes due.
        clip->update(1.0f / 30.0f);
    }
    // The clock has reached the end, but the clip may report done a little later, so this polls.
    EXPECT_TRUE(WaitUntil([&] { return clip->isDone(); }));
    manager.destroyVideoClip(clip);
}

TEST(TheoraVideoClip, ClockStepsHugeTinyAndZero)
{
    // The clip has 5 frames, about 0.17 s. One step of 100 s must end on the last frame, 4; a
    // hundred steps of 0.001 s reach 0.1 s, when frame 3 is due; steps of zero stay on frame 0.
    struct Case
    {
        const char* name;
        float step;
        int steps;
        long expectFrame; // newest due frame at the end
        bool done;
    } cases[] = {
        {"huge", 100.0f, 1, 4, true},
        {"tiny", 0.001f, 100, 3, false}, // 0.1 s: frame 3 is due at 0.1
        {"zero", 0.0f, 50, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TheoraVideoManager manager;
        TheoraClipSpec spec;
        spec.frames = 5;
        TheoraVideoClip* clip = Create(manager, spec);
        ASSERT_NE(clip, nullptr);
        long shown = -1;
        for (int i = 0; i < c.steps; ++i)
        {
            clip->update(c.step);
            clip->waitForCache(1.0f, 2.0f);
            if (TheoraVideoFrame* frame = clip->getNextFrame())
            {
                EXPECT_GE(frame->getFrameNumber(), shown) << "frames never go back";
                shown = frame->getFrameNumber();
            }
        }
        // Frames still being decoded for a huge step arrive in later turns.
        WaitUntil(
            [&]
            {
                clip->waitForCache(1.0f, 0.1f);
                TheoraVideoFrame* frame = clip->getNextFrame();
                // A turn without a frame keeps the last number seen, so an empty cache does not
                // undo progress.
                shown = frame ? frame->getFrameNumber() : shown;
                return shown >= c.expectFrame;
            },
            2.0);
        // The wait also ends on a frame that is too late, so the exact number is checked here.
        EXPECT_EQ(shown, c.expectFrame);
        // Even a step of 100 s must not carry the clock past the end of the clip.
        EXPECT_LE(clip->getTimePosition(), clip->getDuration());
        if (c.done)
            EXPECT_TRUE(WaitUntil([&] { return clip->isDone(); }));
        else
            EXPECT_FALSE(clip->isDone());
        manager.destroyVideoClip(clip);
    }
}

TEST(TheoraVideoClip, PauseFreezesTimeAndPlayResumes)
{
    TheoraVideoManager manager;
    TheoraClipSpec spec;
    spec.frames = 10;
    TheoraVideoClip* clip = Create(manager, spec);
    ASSERT_NE(clip, nullptr);
    clip->update(0.1f);
    clip->pause();
    EXPECT_TRUE(clip->isPaused());
    // A paused clip ignores even a step far longer than itself.
    clip->update(5.0f);
    EXPECT_FLOAT_EQ(clip->getTimePosition(), 0.1f);
    // 0.1 s at 30 frames a second is frame 3.
    EXPECT_EQ(FrameAt(clip, 0.0f), 3);
    EXPECT_FALSE(clip->isDone());
    clip->play();
    EXPECT_FALSE(clip->isPaused());
    clip->update(0.05f);
    EXPECT_NEAR(clip->getTimePosition(), 0.15f, 1e-6);
    // 0.15 s lies between frame 4, due at 0.133 s, and frame 5, due at 0.167 s.
    EXPECT_EQ(FrameAt(clip, 0.0f), 4);
    manager.destroyVideoClip(clip);
}

TEST(TheoraVideoClip, StopRewindsAndPlayStartsOver)
{
    TheoraVideoManager manager;
    TheoraClipSpec spec;
    spec.frames = 6;
    TheoraVideoClip* clip = Create(manager, spec);
    ASSERT_NE(clip, nullptr);
    // Ten steps are more than the six frames, so the clock runs past the end.
    for (int i = 0; i < 10; ++i)
        FrameAt(clip, 1.0f / 30.0f);
    ASSERT_TRUE(WaitUntil([&] { return clip->isDone(); }));

    clip->stop();
    // stop leaves the clip paused at zero, so play is needed before time moves again.
    EXPECT_TRUE(clip->isPaused());
    EXPECT_FLOAT_EQ(clip->getTimePosition(), 0.0f);
    EXPECT_FALSE(clip->isDone());
    // The frames from the start must be decoded again after the rewind.
    clip->waitForCache(0.5f, 2.0f);
    TheoraVideoFrame* frame = clip->getNextFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getFrameNumber(), 0);
    ExpectNear(PixelAt(frame, 1, 1), FrameColor(0), "rewound");
    // With frame 0 gone and the clock held at zero, nothing is due, which the -1 below relies on.
    clip->popFrame();

    EXPECT_EQ(FrameAt(clip, 1.0f), -1) << "stopped clips do not advance";
    clip->play();
    // Two frame times on, frame 2 is due and frame 1 is passed over.
    EXPECT_EQ(FrameAt(clip, 2.0f / 30.0f), 2);
    EXPECT_FALSE(clip->isDone());
    manager.destroyVideoClip(clip);
}

TEST(TheoraVideoClip, AutoRestartLoopsAndIsNeverDone)
{
    TheoraVideoManager manager;
    TheoraClipSpec spec;
    spec.frames = 4;
    TheoraVideoClip* clip = Create(manager, spec);
    ASSERT_NE(clip, nullptr);
    clip->setAutoRestart(true);
    long previous = 0;
    int wraps = 0;
    for (int i = 0; i < 40; ++i)
    {
        const long shown = FrameAt(clip, 1.0f / 30.0f);
        ASSERT_GE(shown, 0);
        // A lower number than before means that the clip has started over.
        if (shown < previous)
            ++wraps;
        previous = shown;
        EXPECT_FALSE(clip->isDone());
        EXPECT_LT(clip->getTimePosition(), clip->getDuration());
    }
    // Forty steps over four frames are ten passes; asking for 8 leaves some room in the count.
    EXPECT_GE(wraps, 8);
    // One step over many passes lands inside the current pass.
    clip->update(10.0f * clip->getDuration() + 1.5f / 30.0f);
    EXPECT_LT(clip->getTimePosition(), clip->getDuration());
    EXPECT_FALSE(clip->isDone());
    manager.destroyVideoClip(clip);
}

TEST(TheoraVideoClip, TakesTheFirstTheoraStreamAndSkipsOthers)
{
    TheoraVideoManager manager;
    TheoraClipSpec spec;
    spec.frames = 3;
    spec.otherStreamFirst = true;
    TheoraVideoClip* clip = Create(manager, spec);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->getDuration(), 3.0f / 30.0f);
    for (int i = 0; i < 3; ++i)
    {
        clip->waitForCache(1.0f, 2.0f);
        TheoraVideoFrame* frame = clip->getNextFrame();
        ASSERT_NE(frame, nullptr);
        ExpectNear(PixelAt(frame, 3, 3), FrameColor(i), "frame colour");
        // Nothing is popped here: moving the clock by one frame time must be enough for
        // getNextFrame to go on to the next frame.
        clip->update(1.0f / 30.0f);
    }
    manager.destroyVideoClip(clip);
}

TEST(TheoraVideoClip, DataThatIsNotTheoraGivesNull)
{
    TheoraClipSpec spec;
    const std::vector<unsigned char> good = EncodeTheoraClip(spec);
    std::vector<unsigned char> junk(3000);
    // A fixed seed makes the junk repeatable from run to run on one platform.
    srand(7);
    for (unsigned char& b : junk)
        b = static_cast<unsigned char>(std::rand());
    std::vector<unsigned char> notTheora;
    {
        TheoraClipSpec other;
        other.otherStreamFirst = true;
        std::vector<unsigned char> both = EncodeTheoraClip(other);
        // Only the leading page of the other stream.
        notTheora.assign(both.begin(), both.begin() + 28 + 24);
    }
    const struct
    {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"junk", junk},
        {"first page only", std::vector<unsigned char>(good.begin(), good.begin() + 100)},
        {"headers cut short", std::vector<unsigned char>(good.begin(), good.begin() + 200)},
        {"another stream only", notTheora},
    };
    TheoraVideoManager manager;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh flag for each case, so an earlier source cannot satisfy the check.
        std::atomic<bool> deleted{false};
        // The manager takes the source over even when it makes no clip, so the test does not
        // delete it.
        EXPECT_EQ(manager.createVideoClip(new WatchedSource(c.bytes, &deleted)), nullptr);
        EXPECT_TRUE(deleted) << "the source is freed when no clip is made";
    }
    EXPECT_EQ(manager.createVideoClip(nullptr), nullptr);
}

TEST(TheoraVideoClip, ClipOwnsItsSourceAndOnlyTheWorkerReadsItLater)
{
    // Declared before the manager, so it still exists if the manager is the one to free the
    // source.
    std::atomic<bool> deleted{false};
    TheoraVideoManager manager;
    TheoraClipSpec spec;
    spec.frames = 12;
    // The plain pointer is kept to read the flags. The clip owns the source, so it is valid only
    // until destroyVideoClip.
    auto* source = new WatchedSource(EncodeTheoraClip(spec), &deleted);
    TheoraVideoClip* clip = manager.createVideoClip(source);
    ASSERT_NE(clip, nullptr);
    // From now on a read or seek on this thread is recorded.
    source->created = true;
    // Looping makes the source rewind during play: 30 steps run over the 12 frames more than
    // twice.
    clip->setAutoRestart(true);
    for (int i = 0; i < 30; ++i)
        FrameAt(clip, 1.0f / 30.0f);
    // The rewind after stop also has to happen on the worker thread.
    clip->stop();
    clip->waitForCache(1.0f, 2.0f);
    // Read before the clip is destroyed, because the source goes with it.
    EXPECT_FALSE(source->touchedByCreator);
    EXPECT_FALSE(deleted);
    manager.destroyVideoClip(clip);
    EXPECT_TRUE(deleted);
    // Destroying a null clip must be harmless.
    manager.destroyVideoClip(nullptr);
}

TEST(TheoraVideoClip, DestroyWhileTheWorkerDecodesAndShutdownWithClipsAlive)
{
    TheoraClipSpec spec;
    // Larger pictures take longer to decode, which makes it likelier that a clip is destroyed
    // while the worker is busy with it.
    spec.width = 160;
    spec.height = 96;
    spec.frames = 20;
    const std::vector<unsigned char> bytes = EncodeTheoraClip(spec);
    // Lives outside the manager's block, so it can be read after the manager is gone. It turns
    // true when the source is freed.
    std::atomic<bool> kept{false};
    {
        TheoraVideoManager manager;
        for (int i = 0; i < 20; ++i)
        {
            TheoraVideoClip* clip = manager.createVideoClip(new TheoraBufferSource(bytes));
            ASSERT_NE(clip, nullptr);
            clip->setAutoRestart(true);
            // Moves the clock of the manager's clips, giving the worker new frames to decode just
            // before the clip is destroyed.
            manager.update(0.5f);
            manager.destroyVideoClip(clip);
        }
        // Left alive on purpose: the end of the block destroys the manager, which must free the
        // clip and its source.
        TheoraVideoClip* alive = manager.createVideoClip(new WatchedSource(bytes, &kept));
        ASSERT_NE(alive, nullptr);
        alive->setAutoRestart(true);
        manager.update(0.2f);
    }
    EXPECT_TRUE(kept) << "the manager frees the clips still alive";
}

// The game's own clips, when the data set has been generated beside the build.
TEST(TheoraVideoClip, PlaysTheGeneratedDataClipsToTheirEnd)
{
    const std::string folder = std::string(QOR_BINARY_DIR) + "/bin/Resources/video/";
    const char* names[] = {"cinematic_start.ogv", "map_clear_1.ogv"};
    int played = 0;
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        FILE* file = std::fopen((folder + name).c_str(), "rb");
        // A clip that is absent is passed over; the test is skipped or fails only when none could
        // be opened.
        if (!file)
            continue;
        std::vector<unsigned char> bytes;
        unsigned char chunk[65536];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(file);

        TheoraVideoManager manager;
        TheoraVideoClip* clip = manager.createVideoClip(new TheoraBufferSource(bytes));
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->getWidth(), 0);
        EXPECT_GT(clip->getDuration(), 0.0f);
        long last = -1;
        // The cap keeps a clip that never ends from holding up the run; isDone is checked after
        // the loop.
        for (int turn = 0; turn < 100000 && !clip->isDone(); ++turn)
        {
            clip->waitForCache(1.0f, 2.0f);
            if (TheoraVideoFrame* frame = clip->getNextFrame())
            {
                last = frame->getFrameNumber();
                clip->popFrame();
            }
            clip->update(1.0f / 60.0f);
        }
        EXPECT_TRUE(clip->isDone());
        // Frame numbers start at 0, so the last one shown plus one must equal the frame count.
        EXPECT_EQ(last + 1, clip->getNumFrames());
        manager.destroyVideoClip(clip);
        ++played;
    }
    if (played == 0)
        QOR_SKIP_OR_FAIL("no generated data set");
}

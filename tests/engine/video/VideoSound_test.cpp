/*
 * Plays an encoded clip with two audio channels through a started engine's video manager and
 * checks that its audio interface and timer are one OpenAL object.
 */
#include "QOR/sound/OpenAL_AudioInterface.h"
#include "QOR/sound/OpenAL_AudioInterfaceFactory.h"
#include "support/EngineHarness.h"
#include "support/TheoraFixture.h"

#include "theora/TheoraVideoClip.h"
#include "theora/TheoraVideoManager.h"

#include <gtest/gtest.h>

using namespace QOR;

// The game never installs the factory; when one is, a clip's sound reaches
// OpenAL and the clip keeps time by it.
TEST(VideoSound, InstalledOpenALFactoryTakesTheClipsSoundAndClock)
{
    qortest::EngineHarness harness;
    harness.Start();
    TheoraVideoManager& manager = *harness.Engine().m_VideoManager;
    OpenAL_AudioInterfaceFactory factory;
    manager.setAudioInterfaceFactory(&factory);

    qortest::TheoraClipSpec spec;
    spec.frames = 30;
    spec.audioChannels = 2;
    TheoraVideoClip* clip =
        manager.createVideoClip(new qortest::TheoraBufferSource(qortest::EncodeTheoraClip(spec)));
    ASSERT_NE(clip, nullptr);
    auto* audio = dynamic_cast<OpenAL_AudioInterface*>(clip->getAudioInterface());
    ASSERT_NE(audio, nullptr);
    // The cast compares the pointers as the same base type.
    EXPECT_EQ(clip->getTimer(), static_cast<TheoraTimer*>(audio));
    clip->waitForCache(1.0f, 2.0f);
    // Sound may already be counted as samples or still wait in queued buffers, so either one is
    // enough.
    EXPECT_GT(audio->GetSampleCount() + static_cast<int>(audio->GetQueuedBufferCount()), 0);

    // The clip goes while its factory still exists; the manager then drops its pointer, because
    // the local factory is destroyed before the harness.
    manager.destroyVideoClip(clip);
    manager.setAudioInterfaceFactory(nullptr);
}

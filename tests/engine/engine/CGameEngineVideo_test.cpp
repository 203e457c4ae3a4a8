#include "QOR/engine/CGameEngine.h"
#include "support/TheoraFixture.h"
#include "theora/TheoraVideoClip.h"
#include "theora/TheoraVideoManager.h"

#include <gtest/gtest.h>

using namespace QOR;

TEST(CGameEngineVideo, LoadMakesTheManagerAndUpdateAdvancesClipsByTheCappedStep)
{
    CGameEngine engine;
    EXPECT_EQ(engine.m_VideoManager, nullptr);
    engine.Load();
    ASSERT_NE(engine.m_VideoManager, nullptr);

    qortest::TheoraClipSpec spec;
    spec.frames = 60;
    TheoraVideoClip* clip = engine.m_VideoManager->createVideoClip(
        new qortest::TheoraBufferSource(qortest::EncodeTheoraClip(spec)));
    ASSERT_NE(clip, nullptr);
    engine.m_TimeManager->Init();
    engine.m_TimeManager->m_LastTime -= 1000; // a one-second turn
    engine.Update();
    EXPECT_FLOAT_EQ(clip->getTimePosition(), 0.04f);
    // The engine's end stops the worker and frees the clip with the manager.
}

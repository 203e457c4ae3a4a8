/*
 * Checks how a 1024 by 768 layout is fitted into a window, and what the metrics hold right after
 * construction. Compute takes the window size, writes the layout size back through its second
 * argument and derives one scale for both axes, from which the other sizes and offsets follow.
 */
#include "QOR/core/CDisplayMetrics.h"
#include "win32/TestHooks.h"

#include <gtest/gtest.h>

namespace
{
using QOR::Vector;

TEST(CDisplayMetrics, FitsTheLayoutIntoTheWindow)
{
    struct Case
    {
        float w, h;
        float scale;
        float scaledW, scaledH;
        float visibleW, visibleH;
        float letterX, letterY;
    };
    // A window wider than 4:3 is fitted by height, a narrower one by width. For 1920x1080 the
    // scale is 1080 / 768 = 1.40625, the layout becomes 1440 wide, and the offset is (1440 - 1920)
    // / 2 = -240.
    const Case cases[] = {
        {1024, 768, 1.0f, 1024, 768, 1024, 768, 0, 0},
        {1366, 768, 1.0f, 1024, 768, 1366, 768, -171, 0},
        {1920, 1080, 1.40625f, 1440, 1080, 1365.3334f, 768, -240, 0},
        {800, 768, 0.78125f, 800, 600, 1024, 768, 0, -84},
        {1024, 767, 767.0f / 768.0f, 1022.6667f, 767, 1025.3355f, 768, -0.6667f, 0}, // still fitted by height
        {1023, 768, 1023.0f / 1024.0f, 1023, 767.25f, 1024, 768, 0, -0.375f},
        {1025, 768, 1.0f, 1024, 768, 1025, 768, -0.5f, 0},
    };
    testing::internal::CaptureStdout();
    QOR::CDisplayMetrics m;
    testing::internal::GetCapturedStdout();
    for (const Case& c : cases)
    {
        Vector design(1, 1);
        m.Compute(Vector(c.w, c.h), design);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(design, Vector(1024, 768));
        EXPECT_EQ(m.GetWindowSize(), Vector(c.w, c.h));
        EXPECT_NEAR(m.GetScale().x, c.scale, 1e-3);
        EXPECT_NEAR(m.GetScale().y, c.scale, 1e-3);
        EXPECT_NEAR(m.GetScaledDesignSize().x, c.scaledW, 1e-3);
        EXPECT_NEAR(m.GetScaledDesignSize().y, c.scaledH, 1e-3);
        EXPECT_NEAR(m.GetVisibleArea().x, c.visibleW, 1e-3);
        EXPECT_NEAR(m.GetVisibleArea().y, c.visibleH, 1e-3);
        EXPECT_NEAR(m.GetLetterboxX(), c.letterX, 1e-3);
        EXPECT_NEAR(m.GetLetterboxY(), c.letterY, 1e-3);
    }
}

TEST(CDisplayMetrics, StartsAtTheScreenSizeWithTheRootBesideTheExecutable)
{
    // Both overrides must be in place before the constructor runs, because it reads the screen
    // size and the executable's path. They are undone ahead of the checks so that later tests see
    // the real values.
    win32::SetDesktopOverride(1600, 900, 96);
    win32::SetModuleFileNameOverride(L"/opt/Game/qor");
    testing::internal::CaptureStdout();
    QOR::CDisplayMetrics m;
    std::string out = testing::internal::GetCapturedStdout();
    win32::SetModuleFileNameOverride(nullptr);
    win32::SetDesktopOverride(0, 0, 0);
    EXPECT_EQ(m.GetWindowSize(), Vector(1600, 900));
    EXPECT_EQ(m.GetResourceRoot(), L"/opt/Game/Resources/");
    EXPECT_EQ(out, "Info: /opt/Game/Resources/\n");
    EXPECT_EQ(m.GetLocale(), "");
}
} // namespace

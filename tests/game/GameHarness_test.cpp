// The harness every game test stands on: both data layouts start the game
// without an error line, test files never write into the build's data set,
// and window pixels map back to the layout points the engine reports.
#include "support/GameHarness.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
using qortest::GameHarness;

// A file that can't be opened comes back as an empty string rather than an error, because the
// begin iterator of a failed stream already equals the end one. Binary mode keeps the bytes exact
// for comparing.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GameHarness, BothDataLayoutsStartWithoutAnErrorLine)
{
    for (GameHarness::Source source : {GameHarness::Source::Loose, GameHarness::Source::Pack})
    {
        GameHarness::Options options;
        options.source = source;
        GameHarness game(options);
        // Start and the first steps run inside the callable, so an error line from either lands in
        // the string searched below.
        std::string printed = qortest::Printed(
            [&]
            {
                game.Start();
                game.StepFor(100);
            });
        EXPECT_EQ(printed.find("Error"), std::string::npos) << printed;
        EXPECT_TRUE(game.Engine().m_SoundManager.IsLoaded());
        UINT width = 0, height = 0;
        EXPECT_EQ(game.Frame(width, height).size(), std::size_t(1024 * 768));
    }
}

TEST(GameHarness, TestFilesAndSettingsNeverReachTheGeneratedData)
{
    const std::string generated = qortest::GeneratedDataRoot() + "xml/config.xml";
    // Read before the harness exists, so a write during its construction, its setup or the start
    // would show as a difference at the end.
    const std::string before = ReadFile(generated);
    GameHarness game;
    game.SetConfig("cheats", "bool", "true");
    game.SetConfig("harness_probe", "int", "7");
    game.WriteResource("xml/sounds.xml", ReadFile(qortest::GeneratedDataRoot() + "xml/sounds.xml"));
    game.Start();
    bool cheats = false;
    int probe = 0;
    // Both variables start with values other than the configured ones, so a lookup that leaves
    // them untouched fails the checks.
    game.Engine().m_Config.GetBool(cheats, "cheats");
    game.Engine().m_Config.GetInt(probe, "harness_probe");
    EXPECT_TRUE(cheats);
    EXPECT_EQ(probe, 7);
    EXPECT_EQ(ReadFile(generated), before);
}

TEST(GameHarness, WindowPixelsMapBackToTheLayoutPoint)
{
    GameHarness game;
    game.Start();
    // The centre, a corner at half of 1024x768, and a point with unequal, mixed-sign coordinates
    // that would expose swapped axes.
    for (QOR::Vector design : {QOR::Vector(0, 0), QOR::Vector(-512, -384), QOR::Vector(300, -120)})
    {
        POINT p = game.ToWindow(design);
        game.Host().MouseMove(p.x, p.y);
        game.Step();
        // ToWindow yields whole pixels, so the way back may be off by a fraction.
        EXPECT_NEAR(game.Engine().m_MousePos.x, design.x, 0.5f);
        EXPECT_NEAR(game.Engine().m_MousePos.y, design.y, 0.5f);
    }
}
} // namespace

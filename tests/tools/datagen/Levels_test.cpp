// The player's 150 levels as the generator makes them: each one playable in
// the level scene's geometry, the time throw able to deal every level of its
// pool, and the same bytes from every run.
#include "DataSet.h"
#include "FileUtil.h"
#include "LevelSet.h"
#include "PngFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace
{
// The level scene: workspace 800 x 620 in a 1024 x 768 scene; a tape icon
// lies inside the slot's frame ("tape_slot", 110 x 110, its sewn edge
// within).
constexpr float kOffsetX = -112, kOffsetY = -74, kHalfW = 400, kHalfH = 310;
constexpr int kSlotInside = 100;

std::map<std::string, int> ConfigInts()
{
    pugi::xml_document config;
    EXPECT_TRUE(config.load_file((DataSetRoot() + "xml/config.xml").c_str()));
    std::map<std::string, int> out;
    for (const pugi::xml_node e : config.document_element().children("element"))
        if (std::string(e.attribute("type").value()) == "int")
            out[e.attribute("id").value()] = e.attribute("value").as_int();
    return out;
}

// Dealable patches of every level, by level number.
std::map<int, int> Dealable()
{
    std::map<int, int> out;
    for (int n = 1; n <= datagen::kLevelCount; ++n)
    {
        pugi::xml_document scene;
        const std::string path = DataSetRoot() + "xml/quiltora_levels/" + std::to_string(n) + "/scene.xml";
        if (!scene.load_file(path.c_str()))
            continue;
        for (const pugi::xml_node o : scene.document_element().children("object"))
            out[n] += o.attribute("static").as_int() == 1 ? 0 : 1;
    }
    return out;
}
} // namespace

TEST(GeneratedLevels, EveryLevelFitsTheSceneAndTheTape)
{
    QOR_REQUIRE_DATA_SET();
    pugi::xml_document balance;
    ASSERT_TRUE(balance.load_file((DataSetRoot() + "xml/quiltora_levels/balance.xml").c_str()));
    std::set<std::string> materials;
    std::vector<int> turned, patchesByLevel;
    for (const pugi::xml_node level : balance.document_element().children("level"))
    {
        const int n = level.attribute("level_in_game").as_int();
        const std::string id = level.attribute("id").value();
        SCOPED_TRACE("level " + id);
        materials.insert(level.attribute("material").value());
        const bool isTurned = level.attribute("is_rotate").as_int() == 1;
        if (isTurned)
            turned.push_back(n);
        EXPECT_GT(level.attribute("time").as_int(), 0);
        EXPECT_GE(level.attribute("patch_count").as_int(), 1);

        pugi::xml_document scene;
        ASSERT_TRUE(scene.load_file((DataSetRoot() + "xml/quiltora_levels/" + id + "/scene.xml").c_str()));
        int patches = 0;
        for (const pugi::xml_node o : scene.document_element().children("object"))
        {
            SCOPED_TRACE("patch " + std::to_string(patches));
            const std::string base = DataSetRoot() + "images/level_" + id + "/" + std::to_string(patches);
            const datagen::Image object = datagen::ReadPng(base + "_object.png");
            const datagen::Image icon = datagen::ReadPng(base + "_icon.png");
            EXPECT_LE(icon.Width(), kSlotInside);
            EXPECT_LE(icon.Height(), kSlotInside);
            // Where the loader puts it, relative to the workspace centre.
            const float px = o.attribute("x").as_float() - kOffsetX,
                        py = o.attribute("y").as_float() - kOffsetY;
            const float hw = object.Width() * 0.5f, hh = object.Height() * 0.5f;
            if (isTurned)
            {
                // At any angle of the workspace every corner stays inside it.
                for (const float sx : {-1.0f, 1.0f})
                    for (const float sy : {-1.0f, 1.0f})
                        EXPECT_LE(std::hypot(px + sx * hw, py + sy * hh), kHalfH);
            }
            else
            {
                EXPECT_LE(std::fabs(px) + hw, kHalfW);
                EXPECT_LE(std::fabs(py) + hh, kHalfH);
            }
            ++patches;
        }
        EXPECT_GE(patches, 6);
        EXPECT_LE(patches, 40);
        patchesByLevel.push_back(patches);
    }
    ASSERT_EQ(patchesByLevel.size(), size_t(datagen::kLevelCount));
    EXPECT_EQ(materials, (std::set<std::string>{"paper", "glass", "cloth", "stone", "default"}));
    ASSERT_FALSE(turned.empty());
    EXPECT_EQ(turned.front(), 25);
    EXPECT_GT(turned.size(), 5u);
    // The last gallery page asks for far more patches than the first.
    int first = 0, last = 0;
    for (int i = 0; i < 25; ++i)
    {
        first += patchesByLevel[size_t(i)];
        last += patchesByLevel[size_t(datagen::kLevelCount - 25 + i)];
    }
    EXPECT_GT(last, 3 * first);
}

// Each run of the time throw deals min + (k - 1) * add patches on its k-th
// level; every level of the pool must have that many to deal.
TEST(GeneratedLevels, TimeThrowPoolDealsEveryLevelOfALongestRun)
{
    QOR_REQUIRE_DATA_SET();
    auto config = ConfigInts();
    const std::map<int, int> dealable = Dealable();
    std::set<int> skips;
    for (int i = 0; i < config["time_throw_skip_levels_count"]; ++i)
        skips.insert(config["time_throw_skip_level_" + std::to_string(i)]);
    std::vector<int> pool;
    for (int n = config["time_throw_min_level"]; n <= config["time_throw_max_level"]; ++n)
        if (!skips.count(n))
            pool.push_back(n);
    ASSERT_FALSE(pool.empty());
    EXPECT_LE(config["time_throw_max_level"], config["levels_count"]);
    const int most =
        config["time_throw_min_patches"] + int(pool.size() - 1) * config["time_throw_add_patches_for_level"];
    for (int n : pool)
    {
        ASSERT_TRUE(dealable.count(n)) << n;
        EXPECT_GE(dealable.at(n), most) << "level " << n;
    }
}

TEST(LevelSet, ALevelIsTheSameBytesEveryTimeItIsMade)
{
    // A folder of its own: runs of the suite side by side never share it.
    const qortest::TempFolder folder;
    const fs::path dir = folder.Path();
    for (const int n : {25, 30})
    {
        SCOPED_TRACE(n);
        datagen::MakeLevel(n, (dir / "a").string());
        datagen::MakeLevel(n, (dir / "b").string());
        int files = 0;
        for (const auto& e : fs::recursive_directory_iterator(dir / "a"))
        {
            if (!e.is_regular_file())
                continue;
            const fs::path other = dir / "b" / fs::relative(e.path(), dir / "a");
            EXPECT_EQ(datagen::ReadFileBytes(e.path().string()), datagen::ReadFileBytes(other.string()))
                << e.path();
            ++files;
        }
        EXPECT_GT(files, 3 * 12);
    }
}

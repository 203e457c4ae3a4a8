// The level map made from the data's recipe must hold together for any level
// count: a marker with its button and label for every level and no more,
// markers far enough apart to click, and clearings that name strip objects,
// sit within the scroll limits and find their videos.
#include "MapMaker.h"
#include "VideoMaker.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace
{
// Loads the recipe from the source tree. If the file cannot be opened the text stays empty, which
// ParseMapRecipe refuses with an exception, so the calling test fails instead of checking an empty
// map.
datagen::MapRecipe DataRecipe()
{
    std::ifstream in(std::string(QOR_SOURCE_DIR) + "/data/recipes/map.xml");
    std::stringstream text;
    text << in.rdbuf();
    return datagen::ParseMapRecipe(text.str());
}

// Looks among direct children only. When nothing matches it returns a null node, on which further
// lookups are harmless and also give null.
pugi::xml_node ById(pugi::xml_node parent, const std::string& id)
{
    return parent.find_child_by_attribute("object", "id", id.c_str());
}

TEST(MapMaker, EveryLevelCountGetsAConsistentMap)
{
    const datagen::MapRecipe recipe = DataRecipe();
    // One and two levels are the small edge cases, 150 the full game.
    for (int levels : {1, 2, 30, 150})
    {
        SCOPED_TRACE(levels);
        const datagen::MapFiles files = datagen::MakeMapFiles(recipe, levels);
        pugi::xml_document layout, destructions, videos;
        ASSERT_TRUE(layout.load_string(files.layout.c_str()));
        ASSERT_TRUE(destructions.load_string(files.destructions.c_str()));
        ASSERT_TRUE(videos.load_string(files.videos.c_str()));

        pugi::xml_node strip = ById(layout.first_child(), "map");
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip.attribute("width").as_int(), recipe.width);
        pugi::xml_node buttons = ById(strip, "container_level_buttons");
        for (int level = 1; level <= levels; ++level)
        {
            const std::string name = "level_" + std::to_string(level);
            pugi::xml_node marker = ById(buttons, name);
            ASSERT_TRUE(marker) << name;
            EXPECT_STREQ(marker.attribute("type").value(), "map_level_marker");
            // The button inside a marker bears the marker's own name, so the same id is looked up
            // one level deeper.
            EXPECT_TRUE(ById(marker, name));
            EXPECT_EQ(std::string(ById(marker, "num_label").attribute("text").value()),
                      std::to_string(level));
        }
        // Proves that the markers stop at the requested count.
        EXPECT_FALSE(ById(buttons, "level_" + std::to_string(levels + 1)));

        // The strip scrolls left under a 1024 pixel wide view, so x runs from 0 down to this
        // limit: a width of 4096 would give -3072.
        const float lowest = -(float(recipe.width) - 1024.0f);
        std::set<int> cleared;
        for (pugi::xml_node entry : destructions.first_child().children("object"))
        {
            const int level = entry.attribute("level").as_int();
            SCOPED_TRACE(level);
            EXPECT_TRUE(level >= 1 && level <= levels);
            EXPECT_TRUE(cleared.insert(level).second) << "one clearing per level";
            const float x = entry.attribute("x").as_float();
            EXPECT_LE(x, 0.0f);
            EXPECT_GE(x, lowest);
            // Each list may be absent, as a null child simply yields no objects; a name that is
            // present must be a direct child of the strip.
            for (const char* list : {"hide", "show", "sky"})
                for (pugi::xml_node object : entry.child(list).children("object"))
                    EXPECT_TRUE(ById(strip, object.attribute("name").value()))
                        << object.attribute("name").value();
            if (pugi::xml_node video = entry.child("video"))
            {
                const std::string id = video.attribute("name").value();
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix test.
                EXPECT_EQ(id.rfind("video", 0), 0u) << id;
                pugi::xml_node node = ById(videos.first_child(), id);
                ASSERT_TRUE(node) << id;
                std::string file = node.attribute("video").value();
                // Drops the folder, and the next line drops the extension: "a/b/clip.ext" becomes
                // "clip.ext", then "clip". Without a slash, rfind gives npos, and adding 1 wraps
                // to 0, which keeps the whole name.
                file = file.substr(file.rfind('/') + 1);
                EXPECT_NO_THROW(datagen::FindVideoRecipe(file.substr(0, file.rfind('.')))) << file;
            }
        }
        EXPECT_TRUE(cleared.count(levels)) << "the last level has its clearing";
    }
}

TEST(MapMaker, AllLevelsOfTheFullGameHaveRoomOnTheStrip)
{
    const datagen::MapRecipe recipe = DataRecipe();
    const std::vector<datagen::MapPoint> places = datagen::MarkerPlaces(recipe, 150);
    ASSERT_EQ(places.size(), 150u);
    // Compares neighbours along the path. A distance of 60 between centres leaves at least 4
    // pixels between two round buttons.
    for (std::size_t i = 1; i < places.size(); ++i)
    {
        // The level buttons are 56 px across.
        EXPECT_GE(std::hypot(places[i].x - places[i - 1].x, places[i].y - places[i - 1].y), 60.0f) << i;
        // Places must also advance strictly to the right, so a later level is never left of an
        // earlier one.
        EXPECT_GT(places[i].x, places[i - 1].x);
    }
    // 28 is half a button, so the first and last ones lie wholly on the strip.
    EXPECT_GE(places.front().x, 28.0f);
    EXPECT_LE(places.back().x, float(recipe.width) - 28.0f);
}

TEST(MapMaker, ARecipeThatCannotBeUsedIsRefused)
{
    // In turn: no text, broken XML, a wrong root element, a strip narrower than the 1024 pixel
    // view, a zero tile, and a margin of more than half the strip's width.
    for (const char* text :
         {"", "<map", "<other/>", "<map width=\"512\"/>", "<map width=\"2048\" tile=\"0\"/>",
          "<map width=\"2048\"><path margin=\"1100\"/></map>"})
    {
        SCOPED_TRACE(text);
        EXPECT_THROW(datagen::ParseMapRecipe(text), std::invalid_argument);
    }
}
} // namespace

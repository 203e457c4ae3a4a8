// Cross-checks of the hand-written data: the string table's rows are whole
// in both languages, and what one file names another file provides.
#include "DataSet.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <set>

namespace
{
// Key rows of the worksheet read by the table's own rules: the first
// worksheet, rows from the third on, merged headings and empty keys skipped.
std::map<std::string, std::vector<std::string>> ReadStringTable(std::vector<std::string>& locales)
{
    // EXPECT is used because ASSERT macros cannot return from a function that yields a value. If
    // the load fails, no rows are found and locales stays as it was, so the caller's check of the
    // locales stops the test.
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file((DataSetRoot() + "xml/strings.xml").c_str()));
    std::map<std::string, std::vector<std::string>> rows;
    int index = 0;
    for (const pugi::xml_node row : doc.first_child().child("Worksheet").child("Table").children("Row"))
    {
        std::vector<std::string> cells;
        bool merged = false;
        for (const pugi::xml_node cell : row.children("Cell"))
        {
            // The text sits one element below the cell. A cell without content gives an empty
            // string, so it still holds its place and the columns stay aligned.
            cells.push_back(cell.first_child().child_value());
            // One merged cell marks the whole row as a heading.
            merged = merged || !cell.attribute("ss:MergeAcross").empty();
        }
        // Row 0 is ignored and row 1 names the locales. The first two columns are dropped here and
        // in the key rows alike, so text n of a key belongs to locale n.
        if (index == 1)
            locales.assign(cells.begin() + 2, cells.end());
        else if (index > 1 && !merged && !cells.empty() && !cells[0].empty())
        {
            // A repeated key is reported, and the later row then replaces the earlier one.
            EXPECT_EQ(rows.count(cells[0]), 0u) << "duplicate key " << cells[0];
            rows[cells[0]] = std::vector<std::string>(cells.begin() + 2, cells.end());
        }
        // Skipped rows count too, since the position in the sheet decides what a row means.
        ++index;
    }
    return rows;
}
} // namespace

TEST(DataSetContents, StringTableHasEveryKeyInBothLanguages)
{
    QOR_REQUIRE_DATA_SET();
    std::vector<std::string> locales;
    const auto rows = ReadStringTable(locales);
    // The order matters as well as the names, because texts are matched to locales by position.
    // Stopping here avoids a failure for each key when the heading row is wrong.
    ASSERT_EQ(locales, (std::vector<std::string>{"en", "ru"}));
    for (const std::string& locale : locales)
        EXPECT_TRUE(std::filesystem::is_directory(DataSetRoot() + "localization/" + locale)) << locale;
    for (const auto& [key, texts] : rows)
    {
        SCOPED_TRACE(key);
        // A row that ends before its last language has fewer texts than there are locales and
        // fails here.
        ASSERT_EQ(texts.size(), locales.size());
        for (const std::string& text : texts)
        {
            EXPECT_FALSE(text.empty());
            // A text that begins with "#" stands for another key: "#common_skip" is looked up as
            // "common_skip". The check is that the target row exists; a chain of references is not
            // followed further.
            if (!text.empty() && text[0] == '#')
            {
                EXPECT_EQ(rows.count(text.substr(1)), 1u) << "reference " << text;
            }
        }
    }
    // Keys the code asks for by name.
    for (const char* key : {"common_window_title",
                            "common_skip",
                            "common_skip_video",
                            "common_skip_video_text",
                            "common_corrupted_title",
                            "common_corrupted_description",
                            "confirm_exit_title",
                            "confirm_exit_description",
                            "confirm_go_to_menu_title",
                            "confirm_go_to_menu_description",
                            "confirm_return_to_map_title",
                            "confirm_return_to_map_description",
                            "confirm_restart_level_title",
                            "confirm_restart_level_description",
                            "confirm_cancel_tutorial_title",
                            "confirm_cancel_tutorial_description",
                            "confirm_player_empty_title",
                            "confirm_player_empty_description",
                            "confirm_player_duplicates_title",
                            "confirm_player_duplicates_description",
                            "confirm_delete_player_title",
                            "confirm_delete_player_description",
                            "confirm_players_limit_title",
                            "confirm_players_limit_description",
                            "final_title",
                            "final_description"})
        EXPECT_EQ(rows.count(key), 1u) << key;
}

TEST(DataSetContents, CutScenesNameExistingVideosSoundsAndTexts)
{
    QOR_REQUIRE_DATA_SET();
    std::vector<std::string> locales;
    const auto rows = ReadStringTable(locales);
    pugi::xml_document sounds;
    ASSERT_TRUE(sounds.load_file((DataSetRoot() + "xml/sounds.xml").c_str()));
    // Being a set, it folds repeated names together, so a count of 1 below means that the name
    // exists, not that it is declared once.
    std::set<std::string> soundNames;
    for (const pugi::xml_node s : sounds.first_child().children("sound"))
        soundNames.insert(s.attribute("name").value());
    for (const char* file : {"xml/screens/cinematic/start.xml", "xml/screens/cinematic/end.xml"})
    {
        SCOPED_TRACE(file);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((DataSetRoot() + file).c_str()));
        const pugi::xml_node video = doc.document_element().child("video");
        EXPECT_TRUE(std::filesystem::exists(DataSetRoot() + video.attribute("video").value()));
        EXPECT_EQ(soundNames.count(video.attribute("audio").value()), 1u);
        // Counted so that a missing or empty subtitle list fails instead of passing with nothing
        // checked.
        int subtitles = 0;
        for (const pugi::xml_node s : doc.document_element().child("subtitles").children("subtitle"))
        {
            EXPECT_EQ(rows.count(s.attribute("id").value()), 1u) << s.attribute("id").value();
            // The comparison is strict, so a subtitle of zero length fails, and so does one
            // without both times, as each would read as 0.
            EXPECT_LT(s.attribute("start").as_double(), s.attribute("end").as_double());
            ++subtitles;
        }
        EXPECT_GT(subtitles, 0);
    }
}

TEST(DataSetContents, LevelListMatchesItsSceneFilesAndPictures)
{
    QOR_REQUIRE_DATA_SET();
    pugi::xml_document balance;
    ASSERT_TRUE(balance.load_file((DataSetRoot() + "xml/quiltora_levels/balance.xml").c_str()));
    // The tape shows a background of the level's colour too.
    pugi::xml_document tape;
    ASSERT_TRUE(tape.load_file((DataSetRoot() + "xml/screens/quiltora/tape.xml").c_str()));
    std::set<std::string> tapeBackgrounds;
    // The search covers direct children of the root only, so bg_container has to stay at that
    // level. If it is not found the set stays empty and each level's background check fails.
    for (const pugi::xml_node o :
         tape.document_element().find_child_by_attribute("id", "bg_container").children())
        tapeBackgrounds.insert(o.attribute("id").value());
    int levels = 0;
    for (const pugi::xml_node level : balance.document_element().children("level"))
    {
        const std::string id = level.attribute("id").value();
        SCOPED_TRACE(id);
        // Raised before the comparison, so level_in_game must count 1, 2, 3 in the order of the
        // file, without gaps or repeats.
        ++levels;
        EXPECT_EQ(level.attribute("level_in_game").as_int(), levels);
        const std::string bg = level.attribute("bg_color").value();
        EXPECT_TRUE(std::filesystem::exists(DataSetRoot() + "images/bg/" + bg + ".png"));
        EXPECT_EQ(tapeBackgrounds.count(bg), 1u) << bg;
        EXPECT_TRUE(std::filesystem::exists(DataSetRoot() + "images/map/small_images/" + id + ".png"));
        pugi::xml_document scene;
        ASSERT_TRUE(scene.load_file((DataSetRoot() + "xml/quiltora_levels/" + id + "/scene.xml").c_str()));
        // patches is both the number of objects seen and the next id expected; dealable leaves out
        // the static ones.
        int patches = 0, dealable = 0;
        for (const pugi::xml_node o : scene.document_element().children("object"))
        {
            // Ids must run from 0 in file order, because the picture names are built from the same
            // number: the first object needs 0_object.png, 0_volume.png and 0_icon.png. A missing
            // id reads as -1 and never matches.
            EXPECT_EQ(o.attribute("id").as_int(-1), patches);
            for (const char* part : {"_object.png", "_volume.png", "_icon.png"})
                EXPECT_TRUE(std::filesystem::exists(DataSetRoot() + "images/level_" + id + "/" +
                                                    std::to_string(patches) + part));
            // An object without the static attribute reads as 0 and so counts as dealable.
            dealable += o.attribute("static").as_int() == 1 ? 0 : 1;
            ++patches;
        }
        // A level cannot ask for more patches than it can deal: with 10 objects, 2 of them static,
        // a patch_count of 8 passes and 9 fails.
        EXPECT_LE(level.attribute("patch_count").as_int(), dealable);
    }
    pugi::xml_document config;
    ASSERT_TRUE(config.load_file((DataSetRoot() + "xml/config.xml").c_str()));
    // Starting at -1 makes an absent levels_count fail even if the level list is empty.
    int levelsCount = -1;
    for (const pugi::xml_node e : config.document_element().children("element"))
        if (std::string(e.attribute("id").value()) == "levels_count")
            levelsCount = e.attribute("value").as_int();
    EXPECT_EQ(levelsCount, levels);
}

// Every setting the engine and the game read, under the type its reader asks
// for: a key stored under another type reads as missing.
TEST(DataSetContents, ConfigurationHasEveryKeyUnderItsType)
{
    QOR_REQUIRE_DATA_SET();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((DataSetRoot() + "xml/config.xml").c_str()));
    std::map<std::string, std::string> types;
    // If an id occurs twice, the type of the later element is the one checked.
    for (const pugi::xml_node e : doc.document_element().children("element"))
        types[e.attribute("id").value()] = e.attribute("type").value();
    // Grouped by the exact text of the type attribute. A setting that gets a new type has to move
    // to the other group here.
    const std::map<std::string, std::vector<const char*>> wanted{
        {"string",
         {"start_scene", "company_name", "product_name", "publisher_name", "locale",
          "patch_place_effect_show_type", "patch_place_effect_hide_type", "map_marker_star_path"}},
        {"bool", {"use_default_player", "cheats"}},
        {"int",
         {"rotate_step_count", "levels_count", "trophy_count", "patch_allowable_miss", "tape_max_slots",
          "time_throw_min_level", "time_throw_max_level", "time_throw_min_patches",
          "time_throw_add_patches_for_level", "time_throw_max_multiplier", "time_throw_start_score_for_patch",
          "time_throw_score_multiplier_increse", "time_throw_skip_levels_count",
          "hint_particle_count_miltiplier", "map_inertia_multiplier_deceleration",
          "map_marker_stars_3_star_2_rotate"}},
        {"float",
         {"dark_show_and_hide_speed",
          "rotate_time_count",
          "patch_go_to_place_speed",
          "patch_shadow_fly_offset_x",
          "patch_shadow_fly_offset_y",
          "patch_shadow_table_offset_x",
          "patch_shadow_table_offset_y",
          "patch_shadow_fly_alpha",
          "patch_shadow_table_alpha",
          "patch_place_effect_show_time",
          "patch_place_effect_hide_time",
          "hint_size_on_tape",
          "hint_size_on_table",
          "hint_tape_size_up_time",
          "hint_tape_size_down_time",
          "hint_table_size_up_time",
          "hint_table_size_down_time",
          "tape_tweener_speed",
          "time_throw_multiplier_pointer_step_x",
          "time_throw_start_time",
          "time_throw_add_second_for_patch",
          "time_throw_multiplier_waiting",
          "tutorial_show_time",
          "map_width",
          "map_height",
          "map_small_image_btn_offset",
          "map_small_image_border_offset",
          "map_move_with_mouse_offset",
          "map_move_with_mouse_inertion",
          "map_marker_offset_x",
          "map_marker_offset_y",
          "map_marker_stars_1_star_1_pos_x",
          "map_marker_stars_3_star_3_pos_y"}},
    };
    for (const auto& [type, keys] : wanted)
        for (const char* key : keys)
        {
            // Has to come before the lookup below, which would add an empty entry for an unknown
            // key. A missing key ends the test, while a wrong type is reported and the loop goes
            // on.
            ASSERT_EQ(types.count(key), 1u) << key;
            EXPECT_EQ(types[key], type) << key;
        }
    // The hint particle count divides by this setting.
    int multiplier = 0;
    // An absent setting leaves the 0 and a value that is not a number reads as 0, so both fail the
    // check below.
    for (const pugi::xml_node e : doc.document_element().children("element"))
        if (std::string(e.attribute("id").value()) == "hint_particle_count_miltiplier")
            multiplier = e.attribute("value").as_int();
    EXPECT_GT(multiplier, 0);
}

// The generated data set read through the engine's own loaders, loose and
// from game.pack, must load without a single error diagnostic.
#include "DataSet.h"
#include "PngFile.h"
#include "SoundSynth.h"

#include "QOR/resource/CTextureResource.h"
#include "QOR/resource/CXMLResource.h"
#include "QOR/sound/CSoundManager.h"
#include "support/EngineHarness.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
// Selects how Install lays out the data; the same checks then run on either layout.
enum class Source
{
    Loose,
    Pack
};

// Everything below the Resources folder, as data paths.
std::vector<std::string> DataFiles(const std::string& extension)
{
    std::vector<std::string> out;
    // The extension is compared with its dot and in exact case. Paths are made relative to the
    // data root with forward slashes, the form in which they are handed to the resource manager.
    for (const auto& e : fs::recursive_directory_iterator(DataSetRoot()))
        if (e.is_regular_file() && e.path().extension() == extension)
            out.push_back(fs::relative(e.path(), DataSetRoot()).generic_string());
    // Directory iteration has no fixed order; sorting makes the loads run in the same order each
    // time.
    std::sort(out.begin(), out.end());
    return out;
}

// Lays the data out for the harness: the loose folder, or the archive beside
// the executable with only what is read before the archive opens (the
// edition and its table) left loose.
void Install(const qortest::EngineHarness& harness, Source source)
{
    const fs::path resources = harness.ResourcesDir();
    if (source == Source::Loose)
    {
        fs::copy(DataSetRoot(), resources,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return;
    }
    fs::copy_file(DataSetRoot() + "../game.pack", resources.parent_path().parent_path() / "game.pack",
                  fs::copy_options::overwrite_existing);
    // The folders must exist first, since copying a file does not create its parents.
    fs::create_directories(resources / "xml/editions");
    fs::copy_file(DataSetRoot() + "edition.xml", resources / "edition.xml",
                  fs::copy_options::overwrite_existing);
    fs::copy(DataSetRoot() + "xml/editions", resources / "xml/editions",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Brings the engine up in stages, settings first, then Start, then textures, XML and sounds,
// because each stage uses what the one before has set up. A failed ASSERT only leaves this
// function, so the caller has to look for failures itself.
void LoadEverything(qortest::EngineHarness& harness)
{
    QOR::CGameEngine& engine = harness.Engine();
    ASSERT_TRUE(harness.Init());
    EXPECT_EQ(engine.m_ResourceMap.GetEdition(), "desktop_paid");

    std::string value;
    engine.m_Config.GetString(value, "start_scene");
    EXPECT_EQ(value, "scene_splash");
    for (const char* key : {"company_name", "product_name", "publisher_name", "locale"})
    {
        // Declared inside the loop so that one key's value cannot stand in for the next.
        std::string text;
        engine.m_Config.GetString(text, key);
        EXPECT_FALSE(text.empty()) << key;
    }
    int levels = 0, trophies = 0;
    engine.m_Config.GetInt(levels, "levels_count");
    engine.m_Config.GetInt(trophies, "trophy_count");
    EXPECT_GT(levels, 0);
    EXPECT_GT(trophies, 0);

    // The engine's load step: placeholder, atlases, sound device, profiles.
    harness.Start();
    const QOR::AtlasRegion* button = engine.m_AtlasManager.GetRegion("btn_blue_normal");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_TexturePath, "atlases/quiltora_0.png");

    // Every picture becomes a texture of its own size; the edition's table
    // sends the badge to the desktop file.
    std::vector<std::string> pictures = DataFiles(".png");
    // Added by hand because this is the name asked for, which the resource map turns into the path
    // of a real file.
    pictures.push_back("images/edition_badge.png");
    for (const std::string& path : pictures)
    {
        SCOPED_TRACE(path);
        // The cast gives null for a resource of another type as well as for a null result, so one
        // check covers both.
        auto* texture = dynamic_cast<QOR::CTextureResource*>(engine.m_ResourceManager.GetResource(path));
        ASSERT_NE(texture, nullptr);
        EXPECT_NE(texture->m_Texture.texture, nullptr);
        const std::string real = engine.m_ResourceMap.GetRealPath(path);
        // The expected size comes from the loose data set even when the engine reads the archive,
        // so the two copies are compared in size.
        const datagen::Image image = datagen::ReadPng(DataSetRoot() + real);
        EXPECT_EQ(texture->m_Width, image.Width());
        EXPECT_EQ(texture->m_Height, image.Height());
        // Pairs with the GetResource above, ahead of the ReleaseUnused at the end.
        texture->Release();
    }
    for (const std::string& path : DataFiles(".xml"))
    {
        SCOPED_TRACE(path);
        auto* xml = dynamic_cast<QOR::CXMLResource*>(engine.m_ResourceManager.GetResource(path));
        ASSERT_NE(xml, nullptr);
        EXPECT_FALSE(xml->GetRoot().empty());
        xml->Release();
    }

    // As the loading scene's thread does.
    QOR::CSoundManager& sounds = engine.m_SoundManager;
    sounds.LoadSounds("xml/sounds.xml");
    ASSERT_TRUE(sounds.IsLoaded());
    for (const datagen::SoundRecipe& recipe : datagen::SoundRecipes())
    {
        SCOPED_TRACE(recipe.name);
        QOR::CSound* sound = sounds.GetSound(recipe.name);
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(sound->IsLoaded());
        EXPECT_EQ(sound->GetFrequency(), recipe.rate);
        EXPECT_EQ(sound->GetChannels(), recipe.channels);
        // Music is expected to be streamed and other sounds are expected not to be.
        EXPECT_EQ(sound->IsStreamed(), recipe.music);
    }
    engine.m_ResourceManager.ReleaseUnused();
}
} // namespace

TEST(DataSetLoad, EngineLoadersReadTheDataSetWithoutErrors)
{
    QOR_REQUIRE_DATA_SET();
    for (Source source : {Source::Loose, Source::Pack})
    {
        SCOPED_TRACE(source == Source::Loose ? "loose files" : "game.pack");
        // A new harness for each source keeps anything loaded from loose files out of the archive
        // pass.
        qortest::EngineHarness harness;
        Install(harness, source);
        const std::string printed = qortest::Printed([&] { LoadEverything(harness); });
        // HasFailure covers the whole test so far, so a failure in the loose pass shows up again
        // in the pack pass.
        EXPECT_FALSE(HasFailure()) << printed;
        // The search is for this exact spelling anywhere in the captured output, so a harmless
        // message containing it would fail the test too.
        EXPECT_EQ(printed.find("Error"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("something try to unsubscribe"), std::string::npos) << printed;
        if (source == Source::Pack)
        {
            // Confirms that the archive was really opened in this pass.
            EXPECT_TRUE(harness.Engine().m_FileSystem->GetPack().IsOpen());
        }
    }
}

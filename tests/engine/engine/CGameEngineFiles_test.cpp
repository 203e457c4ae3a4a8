/*
 * Runs the engine's start-up on a small game folder to pin the order of its file steps. The
 * edition and its table are read as loose files, the table gives the real name of the archive, and
 * the configuration is then read with the archive open. Load afterwards fills the atlas manager.
 */
#include "QOR/engine/CGameEngine.h"

#include "QOR/core/StringUtils.h"
#include "qorpack/PackWriter.h"
#include "support/TempFolder.h"
#include "win32/TestHooks.h"

#include <gtest/gtest.h>

using namespace QOR;

namespace
{
// Points the engine at the test folder for the length of a scope and removes the override on exit.
struct ModuleIn
{
    explicit ModuleIn(const std::string& exe) { win32::SetModuleFileNameOverride(Utf8ToWide(exe).c_str()); }
    ~ModuleIn() { win32::SetModuleFileNameOverride(nullptr); }
};
} // namespace

TEST(CGameEngineFiles, InitReadsTheEditionLooseThenTheArchiveItNamesThenTheConfiguration)
{
    qortest::TempFolder game;
    game.Write("Resources/edition.xml", "<c><element id=\"edition\" type=\"string\" value=\"demo\"/></c>");
    game.Write("Resources/xml/editions/demo/resources_map.xml",
               "<m><resource path=\"game.pack\" real_path=\"demo.pack\"/>"
               "<resource path=\"xml/config.xml\" real_path=\"xml/config_demo.xml\"/></m>");
    game.Write("Resources/xml/config_demo.xml",
               "<c><element id=\"start_scene\" type=\"string\" value=\"loose\"/></c>");
    // The archive holds the same configuration path as the loose file but another value, so
    // start_scene tells which source was used.
    qorpack::PackWriter pack;
    pack.AddFile("xml/config_demo.xml",
                 "<c><element id=\"start_scene\" type=\"string\" value=\"scene_splash\"/></c>");
    pack.AddFile("atlases/main.xml",
                 "<a width=\"8\" height=\"8\"><image id=\"logo\" atlas=\"main_0.png\"/></a>");
    pack.AddDirectory("atlases", {"main.xml"});
    ASSERT_TRUE(pack.Save(game.PathOf("demo.pack")));
    // This has to precede the engine, whose root folder is already set before Init is called.
    ModuleIn module(game.PathOf("qor"));

    CGameEngine engine;
    EXPECT_EQ(engine.m_FileSystem->GetRootFolder(), Utf8ToWide(game.PathOf("Resources/")));
    EXPECT_TRUE(engine.Init());
    EXPECT_EQ(engine.m_ResourceMap.GetEdition(), "demo");
    EXPECT_TRUE(engine.m_FileSystem->GetPack().IsOpen());
    std::string start;
    engine.m_Config.GetString(start, "start_scene");
    EXPECT_EQ(start, "scene_splash");

    engine.Load();
    const AtlasRegion* logo = engine.m_AtlasManager.GetRegion("logo");
    ASSERT_NE(logo, nullptr);
    // The image names its texture relative to the atlas file, so the folder "atlases/" is put in
    // front.
    EXPECT_EQ(logo->m_TexturePath, "atlases/main_0.png");
}

/*
 * Feeds the sound manager its list and Ogg files through the resource cache, then checks what is
 * printed, what loads and who still holds each file. A bad entry costs one printed line and stays
 * in the list unloaded, while a missing list still counts as loaded and is empty.
 */
#include "QOR/sound/CSoundManager.h"

#include "SoundTestUtil.h"
#include "support/Printed.h"
#include "support/ResourceTree.h"

using namespace QOR;
using namespace soundtest;

namespace
{
std::string Bytes(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}
} // namespace

TEST(CResourceSoundFilesTest, TheSoundListLoadsThroughTheResourceCache)
{
    qortest::ResourceTree tree;
    tree.Loose("sounds/a.ogg", Bytes(Tone(2.0f)));
    tree.Loose("sounds/junk.ogg", "not ogg");
    tree.Loose("xml/sounds.xml", R"(<sounds><sound name="a" path="sounds/a.ogg"/>
                                     <sound name="again" path="sounds/a.ogg" streamed="1"/>
                                     <sound name="gone" path="sounds/missing.ogg"/>
                                     <sound name="junk" path="sounds/junk.ogg"/></sounds>)");
    // Declared after the tree and so destroyed first, while the cache its sounds refer to still
    // exists.
    CSoundManager manager;
    manager.SetResourceManager(&tree.cache);
    manager.Init();
    const std::string log = qortest::Printed([&] { manager.LoadSounds("xml/sounds.xml"); });
    EXPECT_EQ(log, "Info: Error: no such file - sounds/missing.ogg\n"
                   "Info: Error: this is not OGG file! sounds/junk.ogg\n");
    EXPECT_TRUE(manager.GetSound("a")->IsLoaded());
    EXPECT_TRUE(manager.GetSound("again")->IsLoaded());
    EXPECT_FALSE(manager.GetSound("gone")->IsLoaded());
    EXPECT_FALSE(manager.GetSound("junk")->IsLoaded());

    // The list goes back to the cache; the sounds keep their bytes.
    tree.cache.ReleaseUnused();
    EXPECT_EQ(tree.cache.Find("xml/sounds.xml"), nullptr);
    ASSERT_NE(tree.cache.Find("sounds/a.ogg"), nullptr);
    // "a" and "again" name the same path and hold one cached file between them.
    EXPECT_EQ(tree.cache.Find("sounds/a.ogg")->GetRefCount(), 2);
    // "again" is the streamed one, so playing it now shows that its bytes outlasted the release of
    // unused resources.
    manager.Play("again");
    EXPECT_TRUE(manager.IsPlaying("again"));
}

TEST(CResourceSoundFilesTest, AMissingSoundListIsReportedAndLeavesAnEmptyList)
{
    qortest::ResourceTree tree;
    CSoundManager manager;
    manager.SetResourceManager(&tree.cache);
    EXPECT_EQ(qortest::Printed([&] { manager.LoadSounds("xml/sounds.xml"); }),
              "Info: Error: no such file - xml/sounds.xml\n");
    EXPECT_TRUE(manager.IsLoaded());
    EXPECT_EQ(manager.GetSound("a"), nullptr);
    // The failed lookup leaves an entry in the cache, but nobody holds it.
    EXPECT_EQ(tree.cache.Find("xml/sounds.xml")->GetRefCount(), 0);
}

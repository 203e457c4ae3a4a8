/*
 * Tests how atlas XML files in a folder become named regions with texture paths, UVs, sizes and
 * offsets. Each test builds a resource tree of loose or packed files, loads the folder through its
 * file system and cache, and looks regions up by id. UVs are widened by half a texel on each side,
 * and when two files share an id, the one listed later wins.
 */
#include "QOR/atlas/CAtlasManager.h"

#include "support/Printed.h"
#include "support/ResourceTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace QOR;
using qorpack::PackWriter;
using qortest::Printed;
using qortest::ResourceTree;

namespace
{
// Takes the root attributes as raw text, so tests can leave the size out or give it odd values.
std::string Atlas(const std::string& rootAttributes, const std::string& images)
{
    return "<atlas " + rootAttributes + ">" + images + "</atlas>";
}

// Without the third argument the image has no UVs, size or offset, which tests the defaults.
std::string Image(const std::string& id, const std::string& atlas, const std::string& more = "")
{
    return "<image id=\"" + id + "\" atlas=\"" + atlas + "\" " + more + "/>";
}
} // namespace

TEST(CAtlasManager, RegionsGetHalfTexelWidenedUVs)
{
    ResourceTree tree;
    // The atlas name comes from the XML file's name without its extension, and the texture path
    // from the folder plus the image's atlas attribute.
    tree.Loose("atlases/quiltora.xml",
               Atlas("width=\"1024\" height=\"512\"",
                     Image("btn_ok", "quiltora_0.png",
                           "u1=\"0.5\" v1=\"0.25\" u2=\"0.75\" v2=\"0.5\" width=\"256\" height=\"128\" "
                           "ox=\"3\" oy=\"-4\" x=\"512\" y=\"128\"") +
                         Image("bare", "quiltora_0.png")));
    CAtlasManager atlases;
    EXPECT_EQ(Printed([&] { atlases.LoadFolder("atlases", tree.fs, tree.cache); }), "");
    const AtlasRegion* region = atlases.GetRegion("btn_ok");
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->m_TexturePath, "atlases/quiltora_0.png");
    EXPECT_EQ(region->m_AtlasName, "quiltora");
    // Half a texel is 0.5 / 1024 = 0.00048828125 across and 0.5 / 512 = 0.0009765625 down. Both
    // are exact in binary, so the floats can be compared for equality.
    EXPECT_EQ(region->m_UV.uLeft, 0.5f - 0.00048828125f);
    EXPECT_EQ(region->m_UV.uRight, 0.75f + 0.00048828125f);
    EXPECT_EQ(region->m_UV.vTop, 0.25f - 0.0009765625f);
    EXPECT_EQ(region->m_UV.vBottom, 0.5f + 0.0009765625f);
    EXPECT_EQ(region->m_Size, Vector(256.0f, 128.0f, 0.0f));
    EXPECT_EQ(region->m_Offset, Vector(3.0f, -4.0f, 0.0f));
    const AtlasRegion* bare = atlases.GetRegion("bare");
    ASSERT_NE(bare, nullptr);
    // Missing UVs read as 0 and are still widened, so the left edge goes below 0.
    EXPECT_EQ(bare->m_UV.uLeft, -0.00048828125f);
    EXPECT_EQ(bare->m_Size, Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(atlases.GetRegion("missing"), nullptr);
    // The XML stays in the cache, but loading has given back its reference.
    EXPECT_EQ(tree.cache.Find("atlases/quiltora.xml")->GetRefCount(), 0);
}

TEST(CAtlasManager, OnlyExactXmlFilesAreReadAndTheLaterListedWins)
{
    ResourceTree tree;
    const std::string attrs = "width=\"100\" height=\"100\"";
    // Written first but listed after a.xml, since loose files come in name order; its "shared"
    // therefore replaces the one from a.xml.
    tree.Loose("atlases/b.xml", Atlas(attrs, Image("shared", "b.png") + Image("only_b", "b.png")));
    tree.Loose("atlases/a.xml", Atlas(attrs, Image("shared", "a.png")));
    // The extension match is case-sensitive, and a file called just "xml" has no extension, so
    // neither this file nor the next is read.
    tree.Loose("atlases/c.XML", Atlas(attrs, Image("upper", "c.png")));
    tree.Loose("atlases/xml", Atlas(attrs, Image("no_dot", "d.png")));
    tree.Loose("atlases/a.png", "not an atlas");
    CAtlasManager atlases;
    atlases.LoadFolder("atlases", tree.fs, tree.cache);
    ASSERT_NE(atlases.GetRegion("shared"), nullptr);
    EXPECT_EQ(atlases.GetRegion("shared")->m_TexturePath, "atlases/b.png");
    EXPECT_EQ(atlases.GetRegion("shared")->m_AtlasName, "b");
    EXPECT_NE(atlases.GetRegion("only_b"), nullptr);
    EXPECT_EQ(atlases.GetRegion("upper"), nullptr);
    EXPECT_EQ(atlases.GetRegion("no_dot"), nullptr);
    // Two, not three: "shared" from both files takes one entry, and "only_b" is the other.
    EXPECT_EQ(atlases.GetRegions().size(), 2u);
}

TEST(CAtlasManager, ArchiveListingOrderDecides)
{
    ResourceTree tree;
    PackWriter writer;
    const std::string attrs = "width=\"64\" height=\"64\"";
    writer.AddFile("atlases/z.xml", Atlas(attrs, Image("shared", "z.png")));
    writer.AddFile("atlases/a.xml", Atlas(attrs, Image("shared", "a.png")));
    // The listing deliberately runs against name order: z.xml is read first and a.xml last, so
    // a.xml wins. Sorting by name would give z.png instead.
    writer.AddDirectory("atlases", {"z.xml", "a.xml"});
    tree.Pack(writer);
    CAtlasManager atlases;
    atlases.LoadFolder("atlases", tree.fs, tree.cache);
    ASSERT_NE(atlases.GetRegion("shared"), nullptr);
    EXPECT_EQ(atlases.GetRegion("shared")->m_TexturePath, "atlases/a.png");
}

TEST(CAtlasManager, AtlasWithoutSizeIsNotWidenedAndSaysSo)
{
    struct Case
    {
        const char* attributes;
        float du;
        float dv;
        bool diagnostic;
    };
    // Each axis is handled alone: a width of 200 gives 0.5 / 200 = 0.0025 even when the height is
    // missing. Zero, negative, non-numeric and below-1 sizes count as missing, so that axis is not
    // widened and the message is printed.
    const Case cases[] = {{"", 0.0f, 0.0f, true},
                          {"width=\"200\"", 0.0025f, 0.0f, true},
                          {"width=\"0\" height=\"50\"", 0.0f, 0.01f, true},
                          {"width=\"abc\" height=\"-8\"", 0.0f, 0.0f, true},
                          {"width=\"0.5\" height=\"1\"", 0.0f, 0.5f, true},
                          {"width=\"1\" height=\"2\"", 0.5f, 0.25f, false}};
    for (const Case& c : cases)
    {
        // A fresh tree and manager for each case, since the same file path is reused and an
        // earlier cached copy or region must not answer for it.
        ResourceTree tree;
        tree.Loose("atlases/a.xml",
                   Atlas(c.attributes, Image("r", "a.png", "u1=\"0.5\" v1=\"0.5\" u2=\"0.5\" v2=\"0.5\"")));
        CAtlasManager atlases;
        std::string printed = Printed([&] { atlases.LoadFolder("atlases", tree.fs, tree.cache); });
        EXPECT_EQ(printed,
                  c.diagnostic
                      ? "Info: Error: atlas without width or height, regions not widened - atlases/a.xml\n"
                      : "")
            << c.attributes;
        const AtlasRegion* region = atlases.GetRegion("r");
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->m_UV.uLeft, 0.5f - c.du) << c.attributes;
        EXPECT_EQ(region->m_UV.uRight, 0.5f + c.du) << c.attributes;
        EXPECT_EQ(region->m_UV.vTop, 0.5f - c.dv) << c.attributes;
        // Dividing by a missing height would give an infinite edge.
        EXPECT_TRUE(std::isfinite(region->m_UV.vBottom)) << c.attributes;
    }
}

TEST(CAtlasManager, FilesWithoutRootOrImagesAddNothing)
{
    ResourceTree tree;
    tree.Loose("atlases/empty.xml", "");
    // Cut off in the middle of an image element: nothing of it is kept, not even the id already
    // read.
    tree.Loose("atlases/broken.xml", "<atlas width=\"4\" height=\"4\"><image id=\"half\"");
    tree.Loose("atlases/no_images.xml", "<atlas width=\"4\" height=\"4\"><sprite id=\"s\"/></atlas>");
    CAtlasManager atlases;
    std::string printed = Printed([&] { atlases.LoadFolder("atlases", tree.fs, tree.cache); });
    // A file that is empty or cannot be parsed is reported like one that does not exist. The
    // well-formed atlas without image elements is silent.
    EXPECT_EQ(printed, "Info: Error: no such file - atlases/broken.xml\n"
                       "Info: Error: no such file - atlases/empty.xml\n");
    EXPECT_TRUE(atlases.GetRegions().empty());
    // A folder that does not exist is allowed and adds no regions.
    atlases.LoadFolder("no_such_folder", tree.fs, tree.cache);
    EXPECT_TRUE(atlases.GetRegions().empty());
}

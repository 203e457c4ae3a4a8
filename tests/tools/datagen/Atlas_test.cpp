/*
 * Checks the finished atlas page on disk against the pictures it was made from, then the packer by
 * itself on tiny inputs. The first test loads the manifest's source pictures, walks the regions of
 * the atlas XML and compares each one with its picture pixel by pixel; it needs the generated data
 * set. The packer tests build their images in memory, so they run without it.
 */
#include "AtlasPacker.h"
#include "DataSet.h"
#include "PngFile.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>

namespace
{
bool SamePixel(datagen::Rgba a, datagen::Rgba b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
} // namespace

// The generated atlas against its manifest: UVs are the pixel rectangle over
// the page size, every region holds exactly its picture, and the ring just
// outside it (where half-texel widened UVs sample) repeats its edge.
TEST(GeneratedAtlas, RegionUvsAndPixelsMatchTheManifest)
{
    QOR_REQUIRE_DATA_SET();
    int maxSize = 0;
    const auto inputs =
        datagen::LoadAtlasManifest(std::string(QOR_SOURCE_DIR) + "/data/recipes/atlas_quiltora.xml", maxSize);
    // Points into inputs, which therefore has to stay unchanged while the map is in use.
    std::map<std::string, const datagen::Image*> pictures;
    for (const auto& in : inputs)
        pictures[in.id] = &in.image;

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((DataSetRoot() + "atlases/quiltora.xml").c_str()));
    const datagen::Image page = datagen::ReadPng(DataSetRoot() + "atlases/quiltora_0.png");
    const pugi::xml_node root = doc.document_element();
    const double W = root.attribute("width").as_double(), H = root.attribute("height").as_double();
    EXPECT_EQ(W, page.Width());
    EXPECT_EQ(H, page.Height());

    size_t regions = 0;
    for (const pugi::xml_node image : root.children("image"))
    {
        const std::string id = image.attribute("id").value();
        SCOPED_TRACE(id);
        ++regions;
        ASSERT_EQ(pictures.count(id), 1u);
        const datagen::Image& pic = *pictures[id];
        const int x = image.attribute("x").as_int(), y = image.attribute("y").as_int();
        const int w = image.attribute("width").as_int(), h = image.attribute("height").as_int();
        EXPECT_EQ(w, pic.Width());
        EXPECT_EQ(h, pic.Height());
        EXPECT_STREQ(image.attribute("atlas").value(), "quiltora_0.png");
        // UV times page size gives back the pixel edge: a region at x = 1 with w = 61 on a page 64
        // wide has u2 = 62/64, which becomes 62. The tolerance absorbs the rounding of the decimal
        // text.
        EXPECT_NEAR(image.attribute("u1").as_double() * W, x, 1e-4);
        EXPECT_NEAR(image.attribute("v1").as_double() * H, y, 1e-4);
        EXPECT_NEAR(image.attribute("u2").as_double() * W, x + w, 1e-4);
        EXPECT_NEAR(image.attribute("v2").as_double() * H, y + h, 1e-4);
        // The default of -1 makes a missing offset fail instead of passing as 0.
        EXPECT_EQ(image.attribute("ox").as_int(-1), 0);
        EXPECT_EQ(image.attribute("oy").as_int(-1), 0);
        // These four bounds leave room for the ring, so the loops below, which run from -1 to w
        // and h, stay on the page.
        ASSERT_GE(x, 1);
        ASSERT_GE(y, 1);
        ASSERT_LE(x + w + 1, page.Width());
        ASSERT_LE(y + h + 1, page.Height());
        for (int j = -1; j <= h; ++j)
            for (int i = -1; i <= w; ++i)
            {
                // Ring positions map to the nearest picture pixel: i = -1 reads column 0 and i = w
                // reads column w - 1.
                const int si = std::clamp(i, 0, w - 1), sj = std::clamp(j, 0, h - 1);
                ASSERT_TRUE(SamePixel(page.Get(x + i, y + j), pic.Get(si, sj))) << i << "," << j;
            }
    }
    // Catches manifest pictures that got no region, which the loop alone would not notice.
    EXPECT_EQ(regions, inputs.size());
}

TEST(AtlasPacker, PageSizeLimit)
{
    // A picture needs one pixel of edge ring on each side.
    const struct
    {
        // With the limit of 64, a width of 62 plus two ring pixels just fits, while 63 needs 65.
        int width;
        bool fits;
    } cases[] = {{61, true}, {62, true}, {63, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        std::vector<datagen::AtlasInput> in{{"a", datagen::Image(c.width, 8, {1, 2, 3, 255})}};
        if (c.fits)
        {
            const datagen::PackedAtlas atlas = datagen::PackAtlas(in, 64);
            // The 61 wide picture needs just 63 pixels, yet its page is 64 wide too.
            EXPECT_EQ(atlas.image.Width(), 64);
        }
        else
            EXPECT_THROW(datagen::PackAtlas(in, 64), std::runtime_error);
    }
}

TEST(AtlasPacker, RejectsDuplicateAndEmptyPictures)
{
    std::vector<datagen::AtlasInput> dup{{"a", datagen::Image(4, 4)}, {"a", datagen::Image(4, 4)}};
    EXPECT_THROW(datagen::PackAtlas(dup, 64), std::invalid_argument);
    // One side of zero is enough to make a picture empty.
    std::vector<datagen::AtlasInput> empty{{"a", datagen::Image(0, 4)}};
    EXPECT_THROW(datagen::PackAtlas(empty, 64), std::invalid_argument);
}

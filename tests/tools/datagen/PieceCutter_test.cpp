/*
 * Cuts painted pictures into patches and checks the pixels, the places and the scene XML that come
 * out. CutPicture is called directly with CutOptions in every test, and its pieces then serve as
 * the reference for SceneXml and for the cut command run through RunCommand. Each piece carries
 * its box's left and top in picture pixels, which lets the tests lay it back over the source. Its
 * x and y are instead measured between centres and shifted by the scene offset.
 */
#include "Commands.h"
#include "Painter.h"
#include "PieceCutter.h"
#include "PngFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <filesystem>

// Put back together at their corners, the patches cover every pixel of the
// picture once (shared edges split the coverage) and keep its colours.
TEST(PieceCutter, PiecesReassembleThePicture)
{
    // The 1 x 1 grid is the edge case with no inner cuts; the others cover the edge styles 0 to 3,
    // and two of them again with pinked edges.
    const struct
    {
        int columns, rows, edgeStyle;
        bool pinked;
    } grids[] = {{1, 1, 0, false}, {4, 3, 0, false}, {5, 5, 0, false}, {4, 3, 1, false},
                 {4, 3, 2, false}, {5, 4, 3, false}, {4, 3, 1, true},  {5, 4, 3, true}};
    const datagen::Image picture = datagen::PaintPicture("quilt", 300, 240, 3);
    for (const auto& g : grids)
    {
        SCOPED_TRACE(std::to_string(g.columns) + "x" + std::to_string(g.rows) + " style " +
                     std::to_string(g.edgeStyle) + (g.pinked ? " pinked" : ""));
        datagen::CutOptions options;
        options.columns = g.columns;
        options.rows = g.rows;
        options.edgeStyle = g.edgeStyle;
        options.pinked = g.pinked;
        const auto pieces = datagen::CutPicture(picture, options);
        ASSERT_EQ(pieces.size(), size_t(g.columns * g.rows));
        // Sums the alpha of all patches over each picture pixel, in int because a doubly covered
        // pixel reaches 510.
        std::vector<int> alpha(size_t(picture.Width()) * picture.Height(), 0);
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            const datagen::Piece& p = pieces[i];
            // The id is the index in the returned vector; the scene test below relies on the same
            // order.
            EXPECT_EQ(p.id, int(i));
            EXPECT_EQ(p.volume.Width(), p.object.Width());
            EXPECT_EQ(p.volume.Height(), p.object.Height());
            EXPECT_LE(std::max(p.icon.Width(), p.icon.Height()), options.iconSize);
            // The place is the object's centre seen from the picture's centre,
            // written with the loader's offset (800 x 620 - 1024 x 768) / 2.
            EXPECT_FLOAT_EQ(p.x + 112.0f, p.left + p.object.Width() * 0.5f - picture.Width() * 0.5f);
            // For a picture 240 high, a patch at top 0 with height 80 has its centre at 40 - 120 =
            // -80, so p.y must be -154.
            EXPECT_FLOAT_EQ(p.y + 74.0f, p.top + p.object.Height() * 0.5f - picture.Height() * 0.5f);
            for (int y = 0; y < p.object.Height(); ++y)
                for (int x = 0; x < p.object.Width(); ++x)
                {
                    const datagen::Rgba c = p.object.Get(x, y);
                    // Moves the patch's pixel to its place in the picture. Boxes of neighbours may
                    // overlap, as their clear pixels add nothing to the sum.
                    alpha[size_t(p.top + y) * picture.Width() + p.left + x] += c.a;
                    // Colours are compared only where the patch covers the pixel fully; blended
                    // edge pixels are judged by their coverage alone.
                    if (c.a == 255)
                    {
                        const datagen::Rgba o = picture.Get(p.left + x, p.top + y);
                        ASSERT_TRUE(c.r == o.r && c.g == o.g && c.b == o.b);
                    }
                }
        }
        int off = 0;
        // A shared edge pixel may split as 128 + 127, and rounding may lose or add a little, so 6
        // is tolerated. A gap (0) or a full overlap (510) is off by 255 and is counted.
        for (int a : alpha)
            off += std::abs(a - 255) > 6 ? 1 : 0;
        EXPECT_EQ(off, 0);
    }
}

TEST(PieceCutter, SceneFileCarriesPlacesTurnedBoxesAndStaticPatches)
{
    datagen::CutOptions options;
    options.columns = 3;
    options.rows = 2;
    const auto pieces = datagen::CutPicture(datagen::PaintPicture("landscape", 240, 160, 1), options);
    pugi::xml_document doc;
    // The last argument lists the ids of the patches to mark static; 1 and 4 both exist in a 3 x 2
    // grid, whose ids run from 0 to 5.
    ASSERT_TRUE(doc.load_string(datagen::SceneXml(pieces, 240, 160, {1, 4}).c_str()));
    int n = 0;
    for (const pugi::xml_node o : doc.document_element().children("object"))
    {
        SCOPED_TRACE(n);
        const datagen::Piece& p = pieces[size_t(n)];
        // The default of -1 keeps a missing id from passing as patch 0.
        EXPECT_EQ(o.attribute("id").as_int(-1), n);
        EXPECT_NEAR(o.attribute("x").as_double(), p.x, 0.01);
        EXPECT_NEAR(o.attribute("y").as_double(), p.y, 0.01);
        EXPECT_EQ(o.attribute("static").as_int(), (n == 1 || n == 4) ? 1 : 0);
        // Turned by 90 degrees the box swaps; by 45 it is wider than either side
        // alone would suggest but never more than their sum.
        EXPECT_NEAR(o.attribute("width_90").as_double(), p.object.Height(), 1.0);
        EXPECT_NEAR(o.attribute("height_90").as_double(), p.object.Width(), 1.0);
        // A box turned by 45 degrees is (width + height) * 0.707 wide: 80 x 80 gives about 113,
        // between the bounds of 40 and 160 checked here.
        const double w45 = o.attribute("width_45").as_double();
        EXPECT_GT(w45, 0.5 * std::max(p.object.Width(), p.object.Height()));
        EXPECT_LE(w45, p.object.Width() + p.object.Height());
        ++n;
    }
    // Without this count, a scene with too few objects would pass the loop unnoticed.
    EXPECT_EQ(n, 6);
}

// Ten columns over 200 pixels leave only 20 for each, which is refused. Zero columns must give the
// same exception, not a division by zero or an empty result.
TEST(PieceCutter, GridTooFineForThePictureIsRefused)
{
    datagen::CutOptions options;
    options.columns = 10;
    options.rows = 1;
    EXPECT_THROW(datagen::CutPicture(datagen::Image(200, 100), options), std::invalid_argument);
    options.columns = 0;
    EXPECT_THROW(datagen::CutPicture(datagen::Image(200, 100), options), std::invalid_argument);
}

// The loader subtracts (workspace - scene) / 2 from what it reads, so every
// place in the file must carry it, whatever the sizes the cut is told.
TEST(PieceCutter, ScenePlacesCarryTheLoadersOffsetForTheGivenSizes)
{
    // kx and ky are half the difference of workspace and scene: (800 - 1024) / 2 = -112 by
    // default, (600 - 1000) / 2 = -200 in the last case, and 0 when the two are equal.
    const struct
    {
        const char* workspace;
        const char* scene;
        float kx, ky;
    } cases[] = {
        {nullptr, nullptr, -112, -74}, {"1024x768", "1024x768", 0, 0}, {"600x500", "1000x700", -200, -100}};
    const datagen::Image picture = datagen::PaintPicture("quilt", 240, 180, 5);
    // A folder of its own: runs of the suite side by side never share it.
    const qortest::TempFolder folder;
    const std::filesystem::path dir = folder.Path();
    std::filesystem::create_directories(dir);
    datagen::WritePng((dir / "picture.png").string(), picture);
    datagen::CutOptions options;
    options.columns = 3;
    options.rows = 2;
    // The reference for all cases, cut from the same picture with the same 3 x 2 grid as the
    // command's arguments. Only the boxes are used from it, since its own x and y carry the
    // default offset.
    const auto pieces = datagen::CutPicture(picture, options);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.workspace ? c.workspace : "defaults");
        std::vector<std::string> args{"cut",        (dir / "picture.png").string(), "3", "2", "1",
                                      dir.string(), (dir / "scene.xml").string()};
        // A null workspace leaves both arguments out, so the command's own defaults are tested.
        if (c.workspace)
        {
            args.push_back(std::string("workspace=") + c.workspace);
            args.push_back(std::string("scene=") + c.scene);
        }
        ASSERT_EQ(datagen::RunCommand(args), 0);
        pugi::xml_document doc;
        // All cases share this path, so the file is read back before the next pass runs the
        // command again.
        ASSERT_TRUE(doc.load_file((dir / "scene.xml").c_str()));
        size_t n = 0;
        for (const pugi::xml_node o : doc.document_element().children("object"))
        {
            // Must stop the test before the index below, or a surplus object would read past the
            // end of pieces.
            ASSERT_LT(n, pieces.size());
            const datagen::Piece& p = pieces[n++];
            // 120 and 90 are half of the 240 x 180 picture. A patch at left 0 with width 80 has cx
            // = -80, so the file must say -192 by default and -280 with an offset of -200.
            const float cx = p.left + p.object.Width() * 0.5f - 120.0f;
            const float cy = p.top + p.object.Height() * 0.5f - 90.0f;
            EXPECT_NEAR(o.attribute("x").as_double() - c.kx, cx, 0.01);
            EXPECT_NEAR(o.attribute("y").as_double() - c.ky, cy, 0.01);
        }
        EXPECT_EQ(n, pieces.size());
    }
}

// The running stitch lies on the cloth: it changes colours inside the
// outline only, never the outline itself.
TEST(PieceCutter, StitchesStayInsideTheOutline)
{
    const datagen::Image picture = datagen::PaintPicture("sewn_quilt", 320, 240, 4);
    datagen::CutOptions plain;
    plain.columns = 4;
    plain.rows = 3;
    plain.edgeStyle = 3;
    // A copy that differs only in stitchInset, so every difference between the two cuts comes from
    // the stitching.
    datagen::CutOptions stitched = plain;
    stitched.stitchInset = 6;
    const auto a = datagen::CutPicture(picture, plain), b = datagen::CutPicture(picture, stitched);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
        SCOPED_TRACE(i);
        int changed = 0;
        for (int y = 0; y < a[i].object.Height(); ++y)
            for (int x = 0; x < a[i].object.Width(); ++x)
            {
                const datagen::Rgba p = a[i].object.Get(x, y), q = b[i].object.Get(x, y);
                // Equal alpha at every pixel means that the outline has not moved.
                ASSERT_EQ(p.a, q.a);
                if (p.r != q.r || p.g != q.g || p.b != q.b)
                {
                    ++changed;
                    // A stitch may recolour only fully solid pixels, never the soft edge.
                    EXPECT_EQ(p.a, 255);
                }
            }
        // Guards against an empty success: without any stitches all the checks above would hold
        // too.
        EXPECT_GT(changed, 50);
    }
}

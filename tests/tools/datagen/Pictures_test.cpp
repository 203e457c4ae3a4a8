#include "DataSet.h"
#include "FileUtil.h"
#include "LogoPainter.h"
#include "Painter.h"
#include "PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

TEST(Pictures, EveryKindIsDeterministicAndSeeded)
{
    for (const std::string& kind : datagen::PictureKinds())
    {
        SCOPED_TRACE(kind);
        const auto a = datagen::EncodePng(datagen::PaintPicture(kind, 96, 64, 5));
        EXPECT_EQ(a, datagen::EncodePng(datagen::PaintPicture(kind, 96, 64, 5)));
        const datagen::Image back = datagen::DecodePng(a);
        EXPECT_EQ(back.Pixels(), datagen::PaintPicture(kind, 96, 64, 5).Pixels());
    }
    EXPECT_NE(datagen::PaintPicture("flowers", 96, 64, 5).Pixels(),
              datagen::PaintPicture("flowers", 96, 64, 6).Pixels());
}

TEST(Pictures, BadRequestsAreErrors)
{
    EXPECT_THROW(datagen::PaintPicture("no_such_kind", 10, 10, 0), std::invalid_argument);
    EXPECT_THROW(datagen::PaintPicture("quilt", 0, 10, 0), std::invalid_argument);
    EXPECT_THROW(datagen::DecodePng({1, 2, 3}), std::runtime_error);
    auto truncated = datagen::EncodePng(datagen::PaintPicture("quilt", 40, 40, 0));
    truncated.resize(truncated.size() / 2);
    EXPECT_THROW(datagen::DecodePng(truncated), std::runtime_error);
}

// Patches are kept as palette pictures: a shadow of one colour comes back
// exactly, and a painted cloth of many colours with a soft cut edge keeps
// every clear pixel clear and every solid one solid, its colours close, the
// bytes the same each time.
TEST(Pictures, PalettePicturesKeepTheirAlphaAndStayClose)
{
    datagen::Image shadow(40, 30, {0, 0, 0, 0});
    for (int y = 0; y < 30; ++y)
    {
        for (int x = 0; x < 40; ++x)
            shadow.Set(x, y, {0, 0, 0, uint8_t((x * 6 + y) % 256)});
    }
    EXPECT_EQ(datagen::DecodePng(datagen::EncodePalettedPng(shadow)).Pixels(), shadow.Pixels());

    datagen::Image cloth = datagen::PaintPicture("sewn_quilt", 160, 120, 77);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
        {
            const int d = std::min(std::min(x, y), std::min(159 - x, 119 - y));
            datagen::Rgba c = cloth.Get(x, y);
            c.a = d < 2 ? 0 : d < 5 ? uint8_t(80 * (d - 1)) : 255;
            cloth.Set(x, y, c);
        }
    const auto bytes = datagen::EncodePalettedPng(cloth);
    EXPECT_EQ(bytes, datagen::EncodePalettedPng(cloth));
    const datagen::Image back = datagen::DecodePng(bytes);
    int worst = 0;
    long total = 0, solid = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
        {
            const datagen::Rgba a = cloth.Get(x, y), b = back.Get(x, y);
            if (a.a == 0 || a.a == 255)
            {
                ASSERT_EQ(b.a, a.a) << x << "," << y;
            }
            if (a.a == 255)
            {
                const int error = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                worst = std::max(worst, error);
                total += error;
                ++solid;
            }
        }
    // Summed over the three channels.
    EXPECT_LE(worst, 60);
    EXPECT_LE(double(total) / double(solid), 8.0);
}

// The badge lies on whatever screen shows it: clear round it, solid in the
// middle, and its words are the language's own.
TEST(Pictures, LogoIsABadgeInEachLanguage)
{
    const std::string face = std::string(QOR_FONT_DIR) + "/DejaVuSans-Bold.ttf";
    const datagen::Image en = datagen::PaintLogo(face, "en", 260, 170);
    const datagen::Image ru = datagen::PaintLogo(face, "ru", 260, 170);
    for (const datagen::Image* logo : {&en, &ru})
    {
        for (const auto& [x, y] : {std::pair{0, 0}, {259, 0}, {0, 169}, {259, 169}})
            EXPECT_EQ(logo->Get(x, y).a, 0) << x << "," << y;
        EXPECT_EQ(logo->Get(130, 60).a, 255);
    }
    EXPECT_NE(en.Pixels(), ru.Pixels());
    EXPECT_THROW(datagen::PaintLogo(face, "de", 260, 170), std::invalid_argument);
    EXPECT_THROW(datagen::PaintLogo("/nonexistent/face.ttf", "en", 260, 170), std::runtime_error);
}

// The engine refuses a PNG without an alpha channel, so every picture of the
// data set must carry one (colour type 6 in the header, or a palette whose
// alphas stand in a tRNS chunk).
TEST(GeneratedPictures, EveryPngHasAnAlphaChannel)
{
    QOR_REQUIRE_DATA_SET();
    int seen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataSetRoot()))
    {
        if (entry.path().extension() != ".png")
            continue;
        SCOPED_TRACE(entry.path().string());
        const auto bytes = datagen::ReadFileBytes(entry.path().string());
        ASSERT_GT(bytes.size(), 26u);
        const std::string text(bytes.begin(), bytes.end());
        const bool palette = bytes[25] == 3 && text.find("tRNS") < text.find("IDAT");
        EXPECT_TRUE(bytes[25] == 6 || palette) << "colour type " << int(bytes[25]);
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

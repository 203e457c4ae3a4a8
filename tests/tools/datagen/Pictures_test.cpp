#include "DataSet.h"
#include "FileUtil.h"
#include "LogoPainter.h"
#include "Painter.h"
#include "PngFile.h"

#include <gtest/gtest.h>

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
// data set must carry one (colour type 6 in the header).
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
        EXPECT_EQ(bytes[25], 6) << "colour type";
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

#include "DataSet.h"
#include "FileUtil.h"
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

/*
 * Checks the sound side of the data generator by decoding its Ogg Vorbis output with vorbisfile
 * and comparing the result with the recipes. DecodeAll reads a file held in memory through three
 * callbacks that share one MemoryFile, and boils the stream down to rate, channels, two frame
 * counts and a peak. Two tests look at the generated data set listed in xml/sounds.xml. The others
 * call the encoder, the recipe lookup and the "sounds" command directly and need no data set.
 */
#include "Commands.h"
#include "DataSet.h"
#include "FileUtil.h"
#include "SoundSynth.h"
#include "VorbisWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>
#include <set>

namespace
{
// Stands in for a C file handle. position stays between 0 and bytes.size(), both included, because
// reads are cut at the end and SeekMem refuses targets outside.
struct MemoryFile
{
    std::vector<uint8_t> bytes;
    size_t position = 0;
};

size_t ReadMem(void* dst, size_t size, size_t count, void* src)
{
    auto* f = static_cast<MemoryFile*>(src);
    // Cuts the read at the end of the data. The subtraction is unsigned and relies on position not
    // passing the size. With 10 bytes left, a request for 1 x 4096 copies 10 and returns 10, and
    // the next one returns 0, which vorbisfile takes as the end.
    const size_t n = std::min(size * count, f->bytes.size() - f->position);
    std::memcpy(dst, f->bytes.data() + f->position, n);
    f->position += n;
    // fread counts whole items rather than bytes; the test on size avoids a division by zero.
    return size ? n / size : 0;
}

int SeekMem(void* src, ogg_int64_t offset, int whence)
{
    auto* f = static_cast<MemoryFile*>(src);
    // A whence other than SEEK_SET or SEEK_CUR counts from the end, as SEEK_END does.
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? ogg_int64_t(f->position)
                                                  : ogg_int64_t(f->bytes.size());
    const ogg_int64_t to = base + offset;
    // A target equal to the size is allowed, since vorbisfile seeks to the end to learn the
    // length. A refused seek leaves the position as it was.
    if (to < 0 || to > ogg_int64_t(f->bytes.size()))
        return -1;
    f->position = size_t(to);
    return 0;
}

long TellMem(void* src)
{
    return long(static_cast<MemoryFile*>(src)->position);
}

// Every number starts at zero, so a stream that does not open fails the tests' comparisons instead
// of needing a flag of its own.
struct Decoded
{
    int rate = 0, channels = 0;
    long long frames = 0;  // from the stream's last granule position
    long long decoded = 0; // counted while decoding
    float peak = 0;
};

Decoded DecodeAll(std::vector<uint8_t> bytes)
{
    MemoryFile file{std::move(bytes)};
    OggVorbis_File vf;
    // There is no close callback because the bytes belong to the local MemoryFile. Seek and tell
    // must be given, as ov_pcm_total works only on a seekable stream.
    const ov_callbacks callbacks{ReadMem, SeekMem, nullptr, TellMem};
    Decoded d;
    // After a failed open vorbisfile has nothing left for ov_clear to release.
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0)
        return d;
    const vorbis_info* info = ov_info(&vf, -1);
    d.rate = int(info->rate);
    d.channels = info->channels;
    d.frames = ov_pcm_total(&vf, -1);
    for (;;)
    {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        // Zero is the end and a negative value an error or a gap. Both stop the loop, so a damaged
        // stream shows up as decoded being smaller than frames.
        if (n <= 0)
            break;
        d.decoded += n;
        // pcm holds one array per channel, not interleaved samples. Float output is not limited to
        // 1, so clipping in the source can be seen in the peak.
        for (int c = 0; c < d.channels; ++c)
            for (long i = 0; i < n; ++i)
                d.peak = std::max(d.peak, std::fabs(pcm[c][i]));
    }
    ov_clear(&vf);
    return d;
}
} // namespace

// Each generated file holds exactly its recipe's length, at its rate and
// channel count, and is neither silent nor clipped.
TEST(GeneratedSounds, LengthsFormatsAndLevels)
{
    QOR_REQUIRE_DATA_SET();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((DataSetRoot() + "xml/sounds.xml").c_str()));
    int listed = 0;
    for (const pugi::xml_node s : doc.first_child().children("sound"))
    {
        const std::string name = s.attribute("name").value();
        SCOPED_TRACE(name);
        ++listed;
        // The lookup throws for a name without a recipe, so a listed sound nobody can make fails
        // here.
        const datagen::SoundRecipe& recipe = datagen::FindSoundRecipe(name);
        const Decoded d = DecodeAll(datagen::ReadFileBytes(DataSetRoot() + s.attribute("path").value()));
        EXPECT_EQ(d.rate, recipe.rate);
        EXPECT_EQ(d.channels, recipe.channels);
        EXPECT_EQ(d.frames, (long long)datagen::RecipeFrames(recipe));
        EXPECT_EQ(d.decoded, d.frames);
        EXPECT_GT(d.peak, 0.2f);
        EXPECT_LT(d.peak, 1.0f);
        // Music recipes belong to the group "music", except map_ambience, which has a group of its
        // own.
        EXPECT_EQ(std::string(s.attribute("group").value()),
                  recipe.music ? (name == "map_ambience" ? "ambience" : "music") : "sounds");
    }
    // The loop proves that listed names have recipes; the equal count catches a recipe that the
    // list leaves out.
    EXPECT_EQ(listed, int(datagen::SoundRecipes().size()));
}

// The names the game plays by code; a missing one would be silently quiet.
TEST(GeneratedSounds, ListHasEverySoundTheGamePlays)
{
    QOR_REQUIRE_DATA_SET();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((DataSetRoot() + "xml/sounds.xml").c_str()));
    std::set<std::string> names;
    for (const pugi::xml_node s : doc.first_child().children("sound"))
        names.insert(s.attribute("name").value());
    std::vector<std::string> wanted{"window_show",    "window_hide",
                                    "button_click",   "button_disabled_click",
                                    "level_complete", "level_complete_window",
                                    "hint_use",       "hint_reload",
                                    "time_out",       "star_take",
                                    "star_lost",      "trophy_give",
                                    "title_track",    "map_destruction_hide",
                                    "map_sky_cleared"};
    for (int i = 1; i <= 4; ++i)
        wanted.push_back("in_game_" + std::to_string(i));
    // Four actions for five numbers give 20 names, from patch_take_1 to patch_right_put_5.
    for (int m = 1; m <= 5; ++m)
        for (const char* action : {"patch_take_", "patch_tape_put_", "patch_wrong_put_", "patch_right_put_"})
            wanted.push_back(action + std::to_string(m));
    for (const std::string& n : wanted)
        EXPECT_EQ(names.count(n), 1u) << n;
}

TEST(VorbisWriter, KeepsExactLengthForAwkwardSizesAndIsDeterministic)
{
    // Vorbis codes in blocks, so lengths just below, at and above 1024 would reveal padding left
    // at the end. Zero frames must still give a stream that opens, which the channel check proves,
    // as a failed decode reports 0 channels.
    for (size_t frames : {size_t(0), size_t(1), size_t(1023), size_t(1024), size_t(1025), size_t(44100)})
    {
        SCOPED_TRACE(frames);
        datagen::Pcm pcm;
        pcm.rate = 44100;
        pcm.channels = 2;
        // Samples are interleaved, so 1023 stereo frames need 2046 values.
        for (size_t i = 0; i < frames * 2; ++i)
            pcm.samples.push_back(0.5f * float(std::sin(double(i) * 0.01)));
        const auto bytes = datagen::EncodeVorbis(pcm, 0.4f, 99);
        EXPECT_EQ(bytes, datagen::EncodeVorbis(pcm, 0.4f, 99));
        const Decoded d = DecodeAll(bytes);
        EXPECT_EQ(d.channels, 2);
        EXPECT_EQ(d.frames, (long long)frames);
        EXPECT_EQ(d.decoded, (long long)frames);
    }
}

TEST(VorbisWriter, RefusesUnsupportedFormats)
{
    datagen::Pcm pcm;
    pcm.channels = 3;
    EXPECT_THROW(datagen::EncodeVorbis(pcm, 0.4f, 1), std::runtime_error);
    EXPECT_THROW(datagen::FindSoundRecipe("no_such_sound"), std::invalid_argument);
}

// The build makes every sound of the list with one run that reads the list.
TEST(SoundsCommand, MakesEveryListedSoundAtItsPathAndStopsAtAnUnknownName)
{
    qortest::TempFolder folder;
    datagen::WriteFileText(folder.PathOf("list.xml"),
                           "<sounds><sound name=\"button_click\" path=\"sounds/a/click.ogg\"/>"
                           "<sound name=\"star_take\" path=\"star.ogg\"/></sounds>");
    // The test makes no data/sounds/a folder, so the command has to create it. A failure stops the
    // test because the reads below need the files.
    ASSERT_EQ(datagen::RunCommand({"sounds", folder.PathOf("list.xml"), folder.PathOf("data")}), 0);
    EXPECT_EQ(DecodeAll(datagen::ReadFileBytes(folder.PathOf("data/sounds/a/click.ogg"))).frames,
              (long long)datagen::RecipeFrames(datagen::FindSoundRecipe("button_click")));
    EXPECT_GT(DecodeAll(datagen::ReadFileBytes(folder.PathOf("data/star.ogg"))).frames, 0);

    datagen::WriteFileText(folder.PathOf("bad.xml"),
                           "<sounds><sound name=\"no_such_sound\" path=\"x.ogg\"/></sounds>");
    // An unknown name and an unreadable list raise different exception types, and callers can tell
    // them apart.
    EXPECT_THROW(datagen::RunCommand({"sounds", folder.PathOf("bad.xml"), folder.PathOf("data")}),
                 std::invalid_argument);
    EXPECT_THROW(datagen::RunCommand({"sounds", folder.PathOf("missing.xml"), folder.PathOf("data")}),
                 std::runtime_error);
}

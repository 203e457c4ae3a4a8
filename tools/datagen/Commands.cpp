/*
 * Turns a command line into generated files. RunCommand finds the handler for the first word in
 * Table and passes it the whole list, so a handler's own arguments start at index 1. Handlers
 * check the count, convert the text, call the module that does the work and write what it returns.
 * They return 0 on success and report trouble by throwing, so the caller has to catch.
 */
#include "Commands.h"

#include "AtlasPacker.h"
#include "FileUtil.h"
#include "FontBaker.h"
#include "LevelSet.h"
#include "LogoPainter.h"
#include "MapMaker.h"
#include "Painter.h"
#include "PieceCutter.h"
#include "PngFile.h"
#include "SoundSynth.h"
#include "TrophyPainter.h"
#include "VideoMaker.h"
#include "VorbisWriter.h"
#include "WidgetPainter.h"

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>

namespace datagen
{
namespace
{
// std::stoi stops quietly at the first character that is not a digit, so the used length is
// compared with the whole text: "12a" uses 2 of 3 characters and is refused. Empty text throws
// std::invalid_argument and a number too large for int throws std::out_of_range, both from stoi
// itself.
int ToInt(const std::string& text)
{
    size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used != text.size())
        throw std::invalid_argument("not a number: " + text);
    return value;
}

// "<w>x<h>"
void SizeOption(const std::string& text, int& width, int& height)
{
    // Splits at the first x, so "800x620" gives 800 and 620. A second x stays in the height part,
    // where ToInt refuses it.
    const size_t x = text.find('x');
    if (x == std::string::npos)
        throw std::invalid_argument("a size wants <w>x<h>: " + text);
    width = ToInt(text.substr(0, x));
    height = ToInt(text.substr(x + 1));
}

std::string ReadFileText(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// count leaves out the command word, hence the + 1. Extra arguments are refused just like missing
// ones, so handlers can index args freely after this call.
void NeedArgs(const std::vector<std::string>& args, size_t count, const char* usage)
{
    if (args.size() != count + 1)
        throw std::invalid_argument(std::string("usage: qor_datagen ") + usage);
}

// picture <kind> <width> <height> <seed> <out.png>
int Picture(const std::vector<std::string>& args)
{
    NeedArgs(args, 5, "picture <kind> <width> <height> <seed> <out.png>");
    WritePng(args[5], PaintPicture(args[1], ToInt(args[2]), ToInt(args[3]), unsigned(ToInt(args[4]))));
    return 0;
}

// logo <face.ttf> <en|ru> <width> <height> <out.png>
int Logo(const std::vector<std::string>& args)
{
    NeedArgs(args, 5, "logo <face.ttf> <en|ru> <width> <height> <out.png>");
    WritePng(args[5], PaintLogo(args[1], args[2], ToInt(args[3]), ToInt(args[4])));
    return 0;
}

// font <face.ttf> <pixel size> <out.xml> <out.png>
int Font(const std::vector<std::string>& args)
{
    NeedArgs(args, 4, "font <face.ttf> <pixel size> <out.xml> <out.png>");
    const BakedFont font = BakeFont(args[1], ToInt(args[2]), GameCharacterSet());
    WritePng(args[4], font.page);
    // Only the file name of the page goes into the XML, so "out/fonts/a.png" is written as "a.png"
    // and the description does not depend on the output folder.
    WriteFileText(args[3], BmFontXml(font, std::filesystem::path(args[4]).filename().string()));
    return 0;
}

// widget <paint> <state> <width> <height> <hue> <out.png>: one interface
// picture as a file of its own (for widgets that read a folder of states).
int Widget(const std::vector<std::string>& args)
{
    NeedArgs(args, 6, "widget <paint> <state> <width> <height> <hue> <out.png>");
    WidgetSpec spec;
    spec.paint = args[1];
    spec.state = args[2];
    spec.width = ToInt(args[3]);
    spec.height = ToInt(args[4]);
    spec.hue = std::stof(args[5]);
    WritePng(args[6], PaintWidget(spec));
    return 0;
}

// The serial number comes from the name, so every file has its own and the
// bytes never change between builds.
void WriteSound(const std::string& name, const std::string& path)
{
    const SoundRecipe& recipe = FindSoundRecipe(name);
    // A hash in unsigned arithmetic, where overflow wraps in a defined way. The name "a" gives 7 *
    // 31 + 97 = 314. The cast to unsigned char keeps the result the same on platforms where char
    // is signed.
    unsigned serial = 7u;
    for (char c : recipe.name)
        serial = serial * 31u + static_cast<unsigned char>(c);
    // Music gets a lower encoder setting than short sounds. The mask clears the top bit, so the
    // serial number is never negative as an int.
    WriteFileBytes(path, EncodeVorbis(SynthesizeSound(recipe.name), recipe.music ? 0.4f : 0.5f,
                                      int(serial & 0x7FFFFFFFu)));
}

// sound <name> <out.ogg>
int Sound(const std::vector<std::string>& args)
{
    NeedArgs(args, 2, "sound <name> <out.ogg>");
    WriteSound(args[1], args[2]);
    return 0;
}

// sounds <sounds.xml> <data folder>: every "sound" of the list, made from the
// recipe of its name at its "path" below the data folder.
int Sounds(const std::vector<std::string>& args)
{
    NeedArgs(args, 2, "sounds <sounds.xml> <data folder>");
    pugi::xml_document list;
    if (!list.load_file(args[1].c_str()))
        throw std::runtime_error("cannot read the sound list " + args[1]);
    // Sounds are written as the list is read, so an entry that throws leaves the earlier files in
    // place and the later ones unmade.
    for (pugi::xml_node sound : list.document_element().children("sound"))
    {
        const std::string name = sound.attribute("name").value();
        const std::string path = sound.attribute("path").value();
        if (path.empty())
            throw std::runtime_error("sound " + name + " has no path");
        WriteSound(name, (std::filesystem::path(args[2]) / path).string());
    }
    return 0;
}

// video <name> <out.ogv>
int Video(const std::vector<std::string>& args)
{
    NeedArgs(args, 2, "video <name> <out.ogv>");
    WriteFileBytes(args[2], MakeVideo(args[1]));
    return 0;
}

// atlas <manifest.xml> <out.xml> <out.png>
int Atlas(const std::vector<std::string>& args)
{
    NeedArgs(args, 3, "atlas <manifest.xml> <out.xml> <out.png>");
    int maxSize = 0;
    // The manifest decides the largest page side; the call fills maxSize, so it must come before
    // PackAtlas.
    const std::vector<AtlasInput> inputs = LoadAtlasManifest(args[1], maxSize);
    const PackedAtlas atlas = PackAtlas(inputs, maxSize);
    WritePng(args[3], atlas.image);
    WriteFileText(args[2], AtlasXml(atlas, std::filesystem::path(args[3]).filename().string()));
    return 0;
}

// cut <picture.png> <columns> <rows> <seed> <images folder> <scene.xml> [options]
// options: origin=center|topleft, static=<id>,<id>..., icon=<pixels>, thumb=<out.png>:<w>x<h>,
// workspace=<w>x<h>, scene=<w>x<h> (the level scene's sizes, for the offset of the places)
int Cut(const std::vector<std::string>& args)
{
    // NeedArgs does not fit here because the number of options varies. Seven entries are the
    // command word and its six fixed arguments.
    if (args.size() < 7)
        throw std::invalid_argument(
            "usage: qor_datagen cut <picture.png> <columns> <rows> <seed> <images folder> "
            "<scene.xml> [origin=center|topleft] [static=0,3] [icon=90] "
            "[thumb=<out.png>:<w>x<h>] [workspace=800x620] [scene=1024x768]");
    const Image picture = ReadPng(args[1]);
    CutOptions options;
    options.columns = ToInt(args[2]);
    options.rows = ToInt(args[3]);
    options.seed = unsigned(ToInt(args[4]));
    std::vector<int> staticIds;
    std::string thumb;
    for (size_t i = 7; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        const size_t eq = a.find('=');
        // An option without "=" becomes a key with an empty value. The numeric options then fail
        // in ToInt, while "static" simply names no pieces.
        const std::string key = a.substr(0, eq), value = eq == std::string::npos ? "" : a.substr(eq + 1);
        // The value is part of the condition, so an origin other than the two known words falls
        // through to the error for unknown options.
        if (key == "origin" && (value == "center" || value == "topleft"))
            options.centreOrigin = value == "center";
        else if (key == "icon")
            options.iconSize = ToInt(value);
        else if (key == "static")
        {
            for (size_t from = 0; from < value.size();)
            {
                // Without another comma the end of the text closes the number. For "0,3" the loop
                // reads 0, moves to position 2, reads 3 and stops. A comma at the end adds
                // nothing, but two in a row leave an empty number, which ToInt refuses.
                const size_t comma = std::min(value.find(',', from), value.size());
                staticIds.push_back(ToInt(value.substr(from, comma - from)));
                from = comma + 1;
            }
        }
        else if (key == "thumb")
            thumb = value;
        else if (key == "workspace")
            SizeOption(value, options.workspaceWidth, options.workspaceHeight);
        else if (key == "scene")
            SizeOption(value, options.sceneWidth, options.sceneHeight);
        else
            throw std::invalid_argument("unknown cut option " + a);
    }
    const std::vector<Piece> pieces = CutPicture(picture, options);
    for (const Piece& p : pieces)
    {
        // The piece's id makes the file names: piece 3 becomes 3_object.png, 3_volume.png and
        // 3_icon.png.
        const std::string base = args[5] + "/" + std::to_string(p.id);
        WritePng(base + "_object.png", p.object);
        WritePng(base + "_volume.png", p.volume);
        WritePng(base + "_icon.png", p.icon);
    }
    // The scene gets the size of the uncut picture, and the static ids are used here only; the
    // cutting itself does not depend on them.
    WriteFileText(args[6], SceneXml(pieces, picture.Width(), picture.Height(), staticIds));
    if (!thumb.empty())
    {
        // Searches from the end because the path may hold colons or an x of its own.
        // "out/t.png:90x60" splits at positions 9 and 12 into the path, 90 and 60. An x before the
        // last colon belongs to the path, so the size is missing.
        const size_t colon = thumb.rfind(':'), x = thumb.rfind('x');
        if (colon == std::string::npos || x == std::string::npos || x < colon)
            throw std::invalid_argument("thumb wants <out.png>:<w>x<h>");
        WritePng(thumb.substr(0, colon),
                 picture.Resized(ToInt(thumb.substr(colon + 1, x - colon - 1)), ToInt(thumb.substr(x + 1))));
    }
    return 0;
}

// trophy <emblem> <side> <hue> <out.png>
int Trophy(const std::vector<std::string>& args)
{
    NeedArgs(args, 4, "trophy <emblem> <side> <hue> <out.png>");
    WritePng(args[4], PaintTrophy(args[1], ToInt(args[2]), std::stof(args[3])));
    return 0;
}

// particle <side> <out.png>
int Particle(const std::vector<std::string>& args)
{
    NeedArgs(args, 2, "particle <side> <out.png>");
    WritePng(args[2], PaintParticle(ToInt(args[1])));
    return 0;
}

// balance <out.xml>: the level list, from the balance rule.
int Balance(const std::vector<std::string>& args)
{
    NeedArgs(args, 1, "balance <out.xml>");
    WriteFileText(args[1], BalanceXml());
    return 0;
}

// level <number> <data folder>: one level's pictures, scene file and thumbnail.
int Level(const std::vector<std::string>& args)
{
    NeedArgs(args, 2, "level <number> <data folder>");
    // The second argument is a folder and not a file, as one level produces several files.
    MakeLevel(ToInt(args[1]), args[2]);
    return 0;
}

// map_files <recipe.xml> <config.xml>: the level map's layout and its
// clearing and video lists, into the current folder, for the config's level
// count and marker offsets.
int MapFilesCommand(const std::vector<std::string>& args)
{
    NeedArgs(args, 2, "map_files <recipe.xml> <config.xml>");
    MapRecipe recipe = ParseMapRecipe(ReadFileText(args[1]));
    pugi::xml_document config;
    if (!config.load_string(ReadFileText(args[2]).c_str()))
        throw std::invalid_argument("config is not XML: " + args[2]);
    // Looks up an "element" by its id below "config". pugixml answers a missing one with an empty
    // attribute that reads as 0, so an absent offset means no shift and an absent levels_count
    // means 0 levels.
    auto setting = [&](const char* id)
    { return config.child("config").find_child_by_attribute("element", "id", id).attribute("value"); };
    // The offsets must be set before MakeMapFiles, which receives the finished recipe.
    recipe.markerOffsetX = setting("map_marker_offset_x").as_float();
    recipe.markerOffsetY = setting("map_marker_offset_y").as_float();
    const MapFiles files = MakeMapFiles(recipe, setting("levels_count").as_int());
    // The three paths are fixed and relative, so the working folder decides where they land. All
    // contents are made before the first write, so a recipe that throws leaves no files.
    WriteFileText("xml/screens/map/map.xml", files.layout);
    WriteFileText("xml/screens/map/map_destroy_config.xml", files.destructions);
    WriteFileText("xml/screens/map/map_video_config.xml", files.videos);
    return 0;
}

// map_pictures <recipe.xml>: the strip tiles, the scenery, the dark cover and
// the level marker's frames, into the current folder.
int MapPicturesCommand(const std::vector<std::string>& args)
{
    // The config is optional: one argument passes at once, and NeedArgs accepts two and refuses
    // any other number.
    if (args.size() != 2)
        NeedArgs(args, 2, "map_pictures <recipe.xml> [config.xml]");
    // Stays 0 when no config is given or when it has no levels_count.
    int levels = 0;
    if (args.size() > 2)
    {
        pugi::xml_document config;
        if (!config.load_string(ReadFileText(args[2]).c_str()))
            throw std::invalid_argument("config is not XML: " + args[2]);
        levels = config.child("config")
                     .find_child_by_attribute("element", "id", "levels_count")
                     .attribute("value")
                     .as_int();
    }
    WriteMapPictures(ParseMapRecipe(ReadFileText(args[1])), "", levels);
    return 0;
}

// Built at the first call and kept for the whole run. The map is sorted, so the usage text lists
// the commands by name whatever their order here. A new command needs only a handler and an entry.
const std::map<std::string, std::function<int(const std::vector<std::string>&)>>& Table()
{
    static const std::map<std::string, std::function<int(const std::vector<std::string>&)>> table{
        {"atlas", Atlas},
        {"balance", Balance},
        {"cut", Cut},
        {"level", Level},
        {"picture", Picture},
        {"font", Font},
        {"logo", Logo},
        {"sound", Sound},
        {"sounds", Sounds},
        {"video", Video},
        {"widget", Widget},
        {"trophy", Trophy},
        {"particle", Particle},
        {"map_files", MapFilesCommand},
        {"map_pictures", MapPicturesCommand},
    };
    return table;
}
} // namespace

int RunCommand(const std::vector<std::string>& args)
{
    // An empty list is tested first, as args[0] must not be read then. Both cases print the
    // commands to stderr and return 2, which sets wrong usage apart from a handler's exception.
    if (args.empty() || Table().find(args[0]) == Table().end())
    {
        std::fprintf(stderr, "usage: qor_datagen <command> ...; commands:");
        for (const auto& [name, fn] : Table())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    return Table().at(args[0])(args);
}
} // namespace datagen

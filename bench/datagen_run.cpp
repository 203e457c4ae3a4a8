// Times each data generator on a typical item and the whole sound and video
// set, so the data build's cost can be watched. Prints figures only.
#include "AtlasPacker.h"
#include "FontBaker.h"
#include "Painter.h"
#include "PieceCutter.h"
#include "PngFile.h"
#include "SoundSynth.h"
#include "VideoMaker.h"
#include "VorbisWriter.h"

#include <chrono>
#include <cstdio>
#include <functional>

namespace
{
double Seconds(const std::function<void()>& work)
{
    // steady_clock never steps back, so a change of the system time cannot distort a figure.
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main()
{
    double total = 0;
    // The work has already run when report is entered, since its seconds are an argument; each row
    // therefore appears only after its generator has finished, and printing is not timed.
    auto report = [&](const char* what, double s)
    {
        total += s;
        std::printf("%-40s %8.3f s\n", what, s);
    };
    // Painting and PNG encoding are timed together as one figure.
    report("background 1366x768 (landscape) + PNG",
           Seconds([] { datagen::EncodePng(datagen::PaintPicture("landscape", 1366, 768, 1)); }));
    report("font DejaVuSans-Bold 36 px",
           Seconds(
               [] {
                   // QOR_FONT_DIR is a macro the build must define as a string; the time includes
                   // reading the font file.
                   datagen::BakeFont(std::string(QOR_FONT_DIR) + "/DejaVuSans-Bold.ttf", 36,
                                     datagen::GameCharacterSet());
               }));
    report("cut 640x480 into 4x3 patches",
           Seconds(
               []
               {
                   // The options are left at their defaults, so the patch grid named in the label
                   // depends on those defaults.
                   datagen::CutOptions options;
                   datagen::CutPicture(datagen::PaintPicture("quilt", 640, 480, 1), options);
               }));
    report("every sound synthesised and encoded",
           Seconds(
               []
               {
                   // Synthesis and encoding both count, with music encoded at 0.4 and other sounds
                   // at 0.5.
                   for (const datagen::SoundRecipe& r : datagen::SoundRecipes())
                       datagen::EncodeVorbis(datagen::SynthesizeSound(r.name), r.music ? 0.4f : 0.5f, 1);
               }));
    report("every video", Seconds(
                              []
                              {
                                  for (const datagen::VideoRecipe& r : datagen::VideoRecipes())
                                      datagen::MakeVideo(r.name);
                              }));
    // Adds up the five rows above, which ran one after another.
    std::printf("%-40s %8.3f s (one thread)\n", "sum", total);
    return 0;
}

/*
 * Turns a table of named recipes into PCM, using nothing but sine partials, low-passed noise and
 * seeded random numbers. BuildEntries pairs each recipe with a painter, a function that adds sound
 * into the left and right buffers of a Track. SynthesizeSound finds the entry, makes a Track of
 * exactly RecipeFrames frames, runs the painter and lets Finish scale the sum and fold it to the
 * recipe's channels. Painters start from silent buffers and add to them, so sounds may overlap
 * freely. The table is built once on first use and then shared by the lookups.
 */
#include "SoundSynth.h"

#include "Composer.h"
#include "Rng.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace datagen
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;

// Equal temperament around 440 Hz: twelve semitones double the frequency, so 12 gives 880, -12
// gives 220 and 3 gives about 523. Fractions are allowed.
double NoteHz(double semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Mono sketchpad the recipes draw into; mixed to the recipe's channels at the end.
struct Track
{
    int rate;
    std::vector<double> left, right;

    Track(int r, size_t frames) : rate(r), left(frames), right(frames) {}

    // A decaying tone with a few partials; pan -1 (left) .. 1 (right).
    void Tone(double start, double length, double hzFrom, double hzTo, double gain, double attack,
              double decay, const std::vector<double>& partials = {1.0}, double pan = 0.0)
    {
        // Start and length are cut down to whole samples and must not be negative. Whatever would
        // run past the end of the buffers is dropped by the loop condition, so a note that is too
        // long cannot write out of bounds.
        const size_t s0 = size_t(start * rate), n = size_t(length * rate);
        double phase = 0.0, hz = hzFrom;
        // Exponential glide by a constant ratio per sample.
        const double glide = n > 0 ? std::pow(hzTo / hzFrom, 1.0 / double(n)) : 1.0;
        // The factor that brings the envelope to 1/e after decay seconds. A decay of 0 means no
        // decay at all: decayStep is then 0, and the loop puts 1.0 in place of decayEnv.
        const double decayStep = decay > 0 ? std::exp(-1.0 / (decay * rate)) : 0.0;
        double decayEnv = 1.0;
        // Equal-power panning: the squares of both gains add up to gain squared, so moving a tone
        // sideways keeps its power. In the centre each side gets about 0.707 of the gain. A pan
        // outside -1..1 would take the root of a negative number.
        const double lg = gain * std::sqrt(0.5 * (1.0 - pan)), rg = gain * std::sqrt(0.5 * (1.0 + pan));
        for (size_t i = 0; i < n && s0 + i < left.size(); ++i)
        {
            const double t = double(i) / rate;
            // Phase is summed sample by sample instead of computed from t, so the wave stays
            // continuous while hz glides.
            phase += kTwoPi * hz / rate;
            hz *= glide;
            double v = 0.0;
            // Entry k is the strength of harmonic k + 1, so {1.0, 0.0, 0.5} sounds the base pitch
            // and its third harmonic at half strength.
            for (size_t k = 0; k < partials.size(); ++k)
                v += partials[k] * std::sin(phase * double(k + 1));
            double env = attack > 0 && t < attack ? t / attack : 1.0;
            env *= decayStep > 0 ? decayEnv : 1.0;
            decayEnv *= decayStep;
            // The factor drops below 1 only in the last 5 ms, because 0.005 * 200 is 1, and falls
            // to nearly zero at the final sample.
            env *= std::min(1.0, (length - t) * 200.0); // no click at the cut
            left[s0 + i] += v * env * lg;
            right[s0 + i] += v * env * rg;
        }
    }

    // Low-passed noise burst; cutoff in Hz.
    void Noise(double start, double length, double cutoffFrom, double cutoffTo, double gain, double attack,
               double decay, uint64_t seed)
    {
        // The generator is local, so a given seed yields the same burst whatever was drawn before
        // it.
        Rng rng(seed);
        const size_t s0 = size_t(start * rate), n = size_t(length * rate);
        double state = 0.0;
        for (size_t i = 0; i < n && s0 + i < left.size(); ++i)
        {
            const double t = double(i) / rate, u = double(i) / double(n);
            const double cutoff = cutoffFrom + (cutoffTo - cutoffFrom) * u;
            // Coefficient of a one-pole low-pass filter, worked out afresh for each sample because
            // the cutoff moves. At 900 Hz and a rate of 22050 it is about 0.23: state moves that
            // share of the way to each new random value. A lower cutoff gives a smaller share and
            // a duller, quieter noise.
            const double a = 1.0 - std::exp(-kTwoPi * cutoff / rate);
            state += a * (rng.Range(-1.0f, 1.0f) - state);
            double env = attack > 0 && t < attack ? t / attack : 1.0;
            env *= decay > 0 ? std::exp(-t / decay) : 1.0;
            env *= std::min(1.0, (length - t) * 200.0);
            // Both sides get the same sample at full gain, so noise is always centred, and the
            // 0.707 of a centred tone does not apply here.
            left[s0 + i] += state * env * gain;
            right[s0 + i] += state * env * gain;
        }
    }

    // Scales the whole track so that its loudest sample on either side reaches peak. Gains inside
    // one painter therefore only set the balance between its parts; doubling them all changes
    // nothing. The buffers themselves are left as they are.
    Pcm Finish(int channels, double peak = 0.85) const
    {
        // A tiny floor instead of 0, so a silent track does not divide by zero and stays silent.
        double maxAbs = 1e-9;
        for (size_t i = 0; i < left.size(); ++i)
            maxAbs = std::max({maxAbs, std::fabs(left[i]), std::fabs(right[i])});
        const double scale = peak / maxAbs;
        Pcm pcm;
        pcm.rate = rate;
        pcm.channels = channels;
        pcm.samples.reserve(left.size() * size_t(channels));
        for (size_t i = 0; i < left.size(); ++i)
        {
            // Mono takes the mean of both sides after the scale was found on the louder one. A
            // centred sound keeps the full peak, while one panned hard to a side would come out at
            // half of it.
            if (channels == 1)
                pcm.samples.push_back(float((left[i] + right[i]) * 0.5 * scale));
            else
            {
                pcm.samples.push_back(float(left[i] * scale));
                pcm.samples.push_back(float(right[i] * scale));
            }
        }
        return pcm;
    }
};

// The timbre of a patch material (1 plain, 2 paper, 3 glass, 4 cloth, 5 stone).
struct Material
{
    double hz;
    double noise;  // share of noise
    double cutoff; // noise colour
    double decay;  // seconds
    std::vector<double> partials;
};

Material MaterialOf(int m)
{
    // Numbers outside 2..5 get the plain timbre, so no value fails.
    switch (m)
    {
    case 2:
        return {520, 0.8, 5000, 0.06, {1.0, 0.3}};
    case 3:
        return {1320, 0.1, 8000, 0.25, {1.0, 0.0, 0.5, 0.0, 0.3}};
    case 4:
        return {260, 0.7, 1200, 0.08, {1.0}};
    case 5:
        return {170, 0.5, 2500, 0.1, {1.0, 0.6, 0.2}};
    default:
        return {440, 0.3, 3000, 0.1, {1.0, 0.4}};
    }
}

void PatchSound(Track& t, int material, const std::string& action)
{
    const Material m = MaterialOf(material);
    // Seeds depend on the material and the length of the action's name. For material 1, "take"
    // gives 135, while "wrong_put" and "right_put" both give 140 and start from the same random
    // numbers, shaped differently below.
    const uint64_t seed = uint64_t(material) * 131 + action.size();
    if (action == "take")
    {
        // The noisier the material, the weaker its tone: paper with 0.8 noise gets a tone gain of
        // 0.6, glass with 0.1 gets 0.95.
        t.Tone(0, 0.15, m.hz * 1.2, m.hz * 1.6, 1.0 - m.noise * 0.5, 0.005, m.decay, m.partials);
        t.Noise(0, 0.15, m.cutoff, m.cutoff * 0.5, m.noise, 0.002, m.decay * 0.8, seed);
    }
    else if (action == "tape_put")
    {
        t.Tone(0, 0.18, m.hz, m.hz * 0.9, 1.0 - m.noise * 0.5, 0.003, m.decay, m.partials);
        t.Noise(0, 0.18, m.cutoff * 0.6, m.cutoff * 0.3, m.noise, 0.002, m.decay, seed);
    }
    else if (action == "wrong_put")
    {
        // Two tones a little apart in pitch rub against each other. For plain material they start
        // at 264 and 277.2 Hz, which beats about 13 times a second.
        t.Tone(0, 0.3, m.hz * 0.6, m.hz * 0.5, 0.7, 0.003, m.decay * 1.5, m.partials, -0.3);
        t.Tone(0, 0.3, m.hz * 0.63, m.hz * 0.52, 0.6, 0.003, m.decay * 1.5, m.partials, 0.3);
        t.Noise(0, 0.3, m.cutoff * 0.4, m.cutoff * 0.2, m.noise, 0.002, m.decay, seed);
    }
    else
    {
        // Any other action lands here, "right_put" among them. The second tone is 1.5 times the
        // first, a clean fifth (528 and 792 Hz for plain), and its 0.06 + 0.29 seconds end exactly
        // with the 0.35 of the recipe.
        t.Tone(0, 0.35, m.hz * 1.2, m.hz * 1.2, 0.8, 0.004, m.decay * 1.6, m.partials);
        t.Tone(0.06, 0.29, m.hz * 1.8, m.hz * 1.8, 0.6, 0.004, m.decay * 1.6, m.partials);
        t.Noise(0, 0.2, m.cutoff, m.cutoff * 0.5, m.noise * 0.6, 0.002, m.decay * 0.6, seed);
    }
}

// Starts a note every step seconds; notes overlap when length is greater than step. Five notes are
// panned -0.5, -0.25, 0, 0.25, 0.5, and the max keeps a single note from dividing by zero.
void Arpeggio(Track& t, const std::vector<double>& semitones, double step, double length, double gain)
{
    for (size_t i = 0; i < semitones.size(); ++i)
        t.Tone(step * double(i), length, NoteHz(semitones[i]), NoteHz(semitones[i]), gain, 0.005,
               length * 0.4, {1.0, 0.25, 0.1}, (double(i) / std::max<size_t>(semitones.size() - 1, 1)) - 0.5);
}

// A loop of bars bars in 4/4: bass, pad chords and a melody drawn from the
// scale by a seeded walk. It ends where it began, so it loops without a seam.
void MusicLoop(Track& t, double bpm, int bars, const std::vector<int>& chordRoots,
               const std::vector<int>& scale, uint64_t seed, double brightness)
{
    // One generator serves the whole loop, so an added or removed draw changes every melody note
    // after it.
    Rng rng(seed);
    const double beat = 60.0 / bpm;
    const double bar = beat * 4;
    for (int b = 0; b < bars; ++b)
    {
        // Roots are semitones from A4 and repeat when there are more bars than roots. The list
        // must not be empty, because its size is the divisor.
        const int root = chordRoots[size_t(b) % chordRoots.size()];
        const double start = b * bar;
        // Four bass notes per bar, two octaves under the root: root 0 gives 110 Hz. At 0.95 of a
        // beat each one ends before the next begins.
        for (int k = 0; k < 4; ++k)
            t.Tone(start + k * beat, beat * 0.95, NoteHz(root - 24), NoteHz(root - 24), 0.5, 0.01, beat * 0.6,
                   {1.0, 0.5, 0.2});
        // A major triad an octave down, held for the bar: the slow 0.3 s attack swells it in and
        // decay 0 keeps it level. The third sits on the right, the root and fifth on the left.
        for (int third : {0, 4, 7})
            t.Tone(start, bar, NoteHz(root + third - 12), NoteHz(root + third - 12), 0.16, 0.3, 0.0,
                   {1.0, 0.3 * brightness, 0.1 * brightness}, third == 4 ? 0.4 : -0.3);
        int degree = rng.Int(0, int(scale.size()) - 1);
        for (int n = 0; n < 8; ++n)
        {
            // The melody moves at most two scale steps per eighth note and is held inside the
            // scale at both ends. The walk moves on even when the note is then skipped as a rest,
            // which happens about one time in five.
            degree = std::clamp(degree + rng.Int(-2, 2), 0, int(scale.size()) - 1);
            if (rng.Unit() < 0.2f)
                continue;
            // The melody is tied to the first root, not to the current chord, so it stays in one
            // key while the chords change.
            const double hz = NoteHz(scale[size_t(degree)] + chordRoots[0]);
            t.Tone(start + n * beat * 0.5, beat * 0.5, hz, hz, 0.3, 0.01, beat * 0.35,
                   {1.0, 0.2 * brightness}, rng.Range(-0.5f, 0.5f));
        }
    }
}

using Painter = std::function<void(Track&)>;

struct Entry
{
    SoundRecipe recipe;
    Painter paint;
};

std::vector<Entry> BuildEntries()
{
    std::vector<Entry> e;
    auto fx = [&](const std::string& name, double seconds, Painter p) {
        e.push_back({{name, 22050, 1, seconds, false}, std::move(p)});
    };
    auto music = [&](const std::string& name, double seconds, Painter p) {
        e.push_back({{name, 44100, 2, seconds, true}, std::move(p)});
    };

    fx("window_show", 0.25, [](Track& t) { t.Tone(0, 0.25, 300, 900, 1, 0.02, 0.12, {1.0, 0.0, 0.2}); });
    fx("window_hide", 0.25, [](Track& t) { t.Tone(0, 0.25, 900, 300, 1, 0.01, 0.12, {1.0, 0.0, 0.2}); });
    fx("button_click", 0.08, [](Track& t) { t.Tone(0, 0.08, 1400, 1100, 1, 0.001, 0.02, {1.0, 0.3}); });
    fx("button_disabled_click", 0.14,
       [](Track& t) {
           t.Tone(0, 0.14, 190, 170, 1, 0.002, 0.05, {1.0, 0.0, 0.33, 0.0, 0.2});
       });
    // Five materials with four actions each, twenty sounds. The lengths repeat those inside
    // PatchSound and must change together with them.
    for (int m = 1; m <= 5; ++m)
    {
        const std::string n = std::to_string(m);
        fx("patch_take_" + n, 0.15, [m](Track& t) { PatchSound(t, m, "take"); });
        fx("patch_tape_put_" + n, 0.18, [m](Track& t) { PatchSound(t, m, "tape_put"); });
        fx("patch_wrong_put_" + n, 0.3, [m](Track& t) { PatchSound(t, m, "wrong_put"); });
        fx("patch_right_put_" + n, 0.35, [m](Track& t) { PatchSound(t, m, "right_put"); });
    }
    fx("level_complete", 1.2, [](Track& t) { Arpeggio(t, {3, 7, 10, 15, 19}, 0.12, 0.7, 1.0); });
    fx("level_complete_window", 1.0, [](Track& t) { Arpeggio(t, {-2, 2, 5, 10}, 0.05, 0.85, 0.8); });
    fx("hint_use", 0.6,
       [](Track& t)
       {
           // Created inside the painter, so each synthesis starts the sequence again. The ninth
           // tone begins at 0.4 s and ends with the recipe at 0.6 s.
           Rng rng(77);
           for (int i = 0; i < 9; ++i)
           {
               const double hz = rng.Range(1800, 3600);
               t.Tone(i * 0.05, 0.2, hz, hz * 1.05, 0.6, 0.002, 0.05);
           }
       });
    fx("hint_reload", 0.5,
       [](Track& t) {
           t.Tone(0, 0.5, 880, 880, 1, 0.002, 0.15, {1.0, 0.0, 0.4, 0.0, 0.2});
       });
    fx("time_out", 0.8,
       [](Track& t)
       {
           for (int i = 0; i < 2; ++i)
               t.Tone(i * 0.4, 0.3, 220, 210, 1, 0.005, 0.0, {1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14});
       });
    fx("star_take", 0.4, [](Track& t) { Arpeggio(t, {15, 19, 22}, 0.06, 0.28, 1.0); });
    fx("star_lost", 0.5,
       [](Track& t)
       {
           t.Tone(0, 0.22, NoteHz(5), NoteHz(4), 1, 0.005, 0.1, {1.0, 0.3});
           t.Tone(0.22, 0.28, NoteHz(0), NoteHz(-2), 1, 0.005, 0.12, {1.0, 0.3});
       });
    fx("trophy_give", 1.5,
       [](Track& t)
       {
           Arpeggio(t, {3, 7, 10}, 0.1, 0.3, 0.8);
           // The held chord enters at 0.35 s, under the last arpeggio note, which sounds from 0.2
           // to 0.5 s.
           for (int s : {3, 7, 10, 15})
               t.Tone(0.35, 1.15, NoteHz(s), NoteHz(s), 0.35, 0.02, 0.5, {1.0, 0.4, 0.2});
       });
    fx("map_destruction_hide", 1.5, [](Track& t) { t.Noise(0, 1.5, 900, 150, 1, 0.05, 0.5, 5); });
    fx("map_sky_cleared", 1.5,
       [](Track& t)
       {
           t.Noise(0, 1.5, 3000, 600, 0.3, 0.4, 0.6, 9);
           Arpeggio(t, {12, 19, 24, 28, 31}, 0.18, 0.6, 0.6);
       });

    const std::vector<int> major{0, 2, 4, 7, 9, 12, 14, 16};
    const std::vector<int> minor{0, 3, 5, 7, 10, 12, 15, 17};
    for (const ComposedPiece& piece : ComposedPieces())
    {
        // The painter runs long after this loop, so it captures its own copy of the name.
        const std::string name = piece.name;
        music(name, piece.seconds, [name](Track& t) { ComposePiece(name, t.rate, t.left, t.right); });
    }
    // Captured by value, since the scales are locals of this function and the painters outlive it.
    // Two bars at 80 beats a minute last 2 * 4 * 0.75 = 6 seconds, the length given; change one
    // and the other must follow.
    music("cinematic_start", 6.0, [=](Track& t) { MusicLoop(t, 80, 2, {0, 5}, major, 301, 0.5); });
    music("cinematic_end", 6.0, [=](Track& t) { MusicLoop(t, 80, 2, {-3, 0}, minor, 302, 0.5); });
    music("map_ambience", 10.0,
          [](Track& t)
          {
              t.Noise(0, 10.0, 400, 400, 0.5, 0.0, 0.0, 11);
              Rng rng(12);
              for (int i = 0; i < 14; ++i)
              {
                  // The latest start, 9.3 s, plus 0.12 s still lies inside the ten seconds, so no
                  // chirp is cut off.
                  const double at = rng.Range(0.2f, 9.3f), hz = rng.Range(2500, 4200);
                  t.Tone(at, 0.12, hz, hz * 1.3, 0.25, 0.01, 0.04, {1.0}, rng.Range(-0.8f, 0.8f));
              }
          });
    return e;
}

const std::vector<Entry>& Entries()
{
    static const std::vector<Entry> entries = BuildEntries();
    return entries;
}
} // namespace

const std::vector<SoundRecipe>& SoundRecipes()
{
    // A copy of the recipes without their painters, in table order, made once. References into it
    // stay valid until the program ends.
    static const std::vector<SoundRecipe> recipes = []
    {
        std::vector<SoundRecipe> r;
        for (const Entry& e : Entries())
            r.push_back(e.recipe);
        return r;
    }();
    return recipes;
}

const SoundRecipe& FindSoundRecipe(const std::string& name)
{
    for (const SoundRecipe& r : SoundRecipes())
        if (r.name == name)
            return r;
    throw std::invalid_argument("no sound recipe named " + name);
}

size_t RecipeFrames(const SoundRecipe& recipe)
{
    // Rounds where Tone and Noise truncate: 0.25 s at 22050 is 5512.5, so the track has 5513
    // frames while a tone of that length fills 5512 and leaves the last one silent.
    return size_t(std::llround(recipe.seconds * recipe.rate));
}

Pcm SynthesizeSound(const std::string& name)
{
    for (const Entry& e : Entries())
        if (e.recipe.name == name)
        {
            Track track(e.recipe.rate, RecipeFrames(e.recipe));
            e.paint(track);
            return track.Finish(e.recipe.channels);
        }
    throw std::invalid_argument("no sound recipe named " + name);
}
} // namespace datagen

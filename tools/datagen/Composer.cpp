#include "Composer.h"

#include "Rng.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace datagen
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;

struct Style
{
    const char* name;
    uint64_t seed;
    double bpm;
    int key; // semitones from A4 of the home note
    bool minor;
    int bars;       // of the whole piece, intro and ending included
    double sparkle; // share of the bell voice
};

// Each piece its own key, pace and length (1 to 2 1/2 minutes in play).
constexpr Style kStyles[] = {
    {"title_track", 11, 92, -9, false, 24, 0.6}, // C major, a calm loop
    {"in_game_1", 21, 96, -4, false, 44, 0.5},   // F major
    {"in_game_2", 22, 84, -12, true, 36, 0.3},   // A minor (Aeolian), slow
    {"in_game_3", 23, 104, -2, false, 56, 0.7},  // G major, brisk
    {"in_game_4", 24, 88, -7, false, 48, 0.4},   // D major
};

const Style& StyleOf(const std::string& name)
{
    for (const Style& s : kStyles)
        if (name == s.name)
            return s;
    throw std::invalid_argument("no composed piece named " + name);
}

double Seconds(const Style& s)
{
    // The last bar rings on for two more beats.
    return (s.bars * 4 + 2) * 60.0 / s.bpm;
}

double Hz(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

struct Mix
{
    int rate;
    std::vector<double>& left;
    std::vector<double>& right;

    void Add(size_t i, double v, double pan)
    {
        if (i >= left.size())
            return;
        left[i] += v * std::sqrt(0.5 * (1.0 - pan));
        right[i] += v * std::sqrt(0.5 * (1.0 + pan));
    }

    // Sine partials by rotation, each with its own decay per second; the
    // sum is shaped by env(t) and stops once every partial has died away.
    template <class Env>
    void Partials(double at, double seconds, const double* hz, const double* amp, const double* decay,
                  int count, double pan, Env env)
    {
        const size_t s0 = size_t(at * rate), n = size_t(seconds * rate);
        double c[12], sn[12], cw[12], sw[12], a[12], d[12];
        int used = 0;
        for (int k = 0; k < count && used < 12; ++k)
        {
            if (hz[k] > rate * 0.45)
                continue;
            const double w = kTwoPi * hz[k] / rate;
            c[used] = 1;
            sn[used] = 0;
            cw[used] = std::cos(w);
            sw[used] = std::sin(w);
            a[used] = amp[k];
            d[used] = decay[k] > 0 ? std::exp(-decay[k] / rate) : 1.0;
            ++used;
        }
        for (size_t i = 0; i < n; ++i)
        {
            double v = 0, left = 0;
            for (int k = 0; k < used; ++k)
            {
                const double nc = c[k] * cw[k] - sn[k] * sw[k];
                sn[k] = sn[k] * cw[k] + c[k] * sw[k];
                c[k] = nc;
                v += sn[k] * a[k];
                a[k] *= d[k];
                left += a[k];
            }
            if (left < 1e-5)
                break;
            Add(s0 + i, v * env(double(i) / rate), pan);
        }
    }

    // A plucked string: harmonics that fade the faster the higher they are.
    void Pluck(double at, double length, double hz, double gain, double pan, int harmonics, double decay)
    {
        double f[12], amp[12], dec[12];
        harmonics = std::min(harmonics, 12);
        for (int k = 0; k < harmonics; ++k)
        {
            f[k] = hz * (k + 1);
            amp[k] = gain / std::pow(double(k + 1), 1.2);
            dec[k] = (1.0 + 1.6 * (k + 1)) / decay;
        }
        Partials(at, length + decay, f, amp, dec, harmonics, pan,
                 [length](double t)
                 { return std::min(1.0, t / 0.004) * (t > length ? std::exp(-(t - length) * 12.0) : 1.0); });
    }

    // A pad: a few detuned sines swelling in and out.
    void Pad(double at, double length, double hz, double gain, double pan)
    {
        const double f[3] = {hz, hz * 1.003, hz * 2.001}, amp[3] = {gain, gain * 0.5, gain * 0.25},
                     dec[3] = {0, 0, 0};
        const double swell = std::min(0.6, length * 0.3);
        Partials(at, length, f, amp, dec, 3, pan,
                 [=](double t) {
                     return std::max(0.0, std::min({1.0, t / swell, (length - t) / swell}));
                 });
    }

    // A small bell: inharmonic partials and a long ring.
    void Bell(double at, double hz, double gain, double pan)
    {
        const double f[3] = {hz, hz * 2.76, hz * 5.4}, amp[3] = {gain, gain * 0.4, gain * 0.2},
                     dec[3] = {2.5, 6, 11};
        Partials(at, 1.6, f, amp, dec, 3, pan, [](double t) { return std::min(1.0, t / 0.002); });
    }

    // A brush on the snare's skin: a short band of noise.
    void Brush(double at, double gain, Rng& rng)
    {
        const size_t s0 = size_t(at * rate), n = size_t(0.09 * rate);
        double low = 0, band = 0;
        for (size_t i = 0; i < n; ++i)
        {
            const double t = double(i) / rate, x = rng.Range(-1.0f, 1.0f);
            low += 0.25 * (x - low);
            band += 0.5 * ((x - low) - band);
            Add(s0 + i, band * gain * std::exp(-t * 40.0), 0.2);
        }
    }
};

// Scale degrees to semitones above the home note.
int Degree(int d, bool minor)
{
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11}, aeolian[7] = {0, 2, 3, 5, 7, 8, 10};
    const int octave = int(std::floor(d / 7.0));
    const int step = d - octave * 7;
    return (minor ? aeolian : major)[step] + 12 * octave;
}

// Chord progressions as the degree of each bar's root (0 = home).
const std::vector<std::vector<int>>& Progressions()
{
    static const std::vector<std::vector<int>> p{
        {0, 5, 3, 4}, {0, 3, 4, 0}, {0, 3, 1, 4}, {5, 3, 0, 4}, {3, 4, 2, 5}, {0, 4, 5, 3}, {3, 0, 1, 4},
    };
    return p;
}

// Rhythm cells of a bar's melody, in eighths: 1 a note starts, 0 it holds.
const std::vector<std::vector<int>>& Rhythms()
{
    static const std::vector<std::vector<int>> r{
        {1, 0, 1, 1, 1, 0, 1, 0}, {1, 0, 0, 1, 1, 0, 1, 1}, {1, 1, 1, 0, 1, 0, 0, 0},
        {1, 0, 1, 0, 1, 1, 1, 0}, {1, 0, 0, 0, 1, 0, 1, 0}, {1, 1, 1, 1, 1, 0, 0, 0},
    };
    return r;
}

struct Note
{
    int beat8; // start, in eighths from the phrase start
    int length8;
    int degree;
};

// A phrase of four bars over the chords: a motif, its echo, a turn and a
// close on a chord tone (the home note when it ends the section).
std::vector<Note> Phrase(Rng& rng, const std::vector<int>& chords, const std::vector<int>& motifRhythm,
                         bool home)
{
    std::vector<Note> out;
    int degree = 7 + chords[0] + 2 * rng.Int(0, 1);
    for (int bar = 0; bar < 4; ++bar)
    {
        const std::vector<int>& rhythm =
            bar == 2 ? Rhythms()[size_t(rng.Int(0, int(Rhythms().size()) - 1))] : motifRhythm;
        const int root = chords[size_t(bar) % chords.size()];
        for (int e = 0; e < 8; ++e)
        {
            if (!rhythm[size_t(e)])
                continue;
            int len = 1;
            while (e + len < 8 && !rhythm[size_t(e + len)])
                ++len;
            if (bar == 3 && e >= 4)
            {
                // The close: a long chord tone.
                const int target = home ? 7 : 7 + root + 2 * rng.Int(0, 1);
                out.push_back({bar * 8 + e, 8 - e, target});
                break;
            }
            const bool strong = e % 4 == 0;
            if (strong)
            {
                // Land on the nearest tone of the chord.
                int best = degree, bestDist = 99;
                for (int c : {root, root + 2, root + 4, root + 7, root + 9, root + 11})
                    if (std::abs(c - degree) < bestDist && c >= 4 && c <= 13)
                    {
                        best = c;
                        bestDist = std::abs(c - degree);
                    }
                degree = best;
            }
            else
                degree = std::clamp(degree + (rng.Unit() < 0.5f ? 1 : -1) * rng.Int(1, 2), 3, 14);
            out.push_back({bar * 8 + e, len, degree});
        }
    }
    return out;
}
} // namespace

const std::vector<ComposedPiece>& ComposedPieces()
{
    static const std::vector<ComposedPiece> pieces = []
    {
        std::vector<ComposedPiece> out;
        for (const Style& s : kStyles)
            out.push_back({s.name, Seconds(s)});
        return out;
    }();
    return pieces;
}

void ComposePiece(const std::string& name, int rate, std::vector<double>& left, std::vector<double>& right)
{
    const Style& s = StyleOf(name);
    Rng rng(s.seed);
    Mix mix{rate, left, right};
    const double beat = 60.0 / s.bpm, eighth = beat / 2, bar = beat * 4;
    auto note = [&](int degree, int octave) { return Hz(s.key + Degree(degree, s.minor) + 12 * octave); };

    // Sections of four-bar phrases: intro, A, A', B, A, ending; longer
    // pieces repeat B and A.
    const int phrases = s.bars / 4;
    const auto& progs = Progressions();
    const std::vector<int> progA = progs[size_t(rng.Int(0, 2))],
                           progB = progs[size_t(rng.Int(3, int(progs.size()) - 1))];
    const std::vector<int> motifA = Rhythms()[size_t(rng.Int(0, int(Rhythms().size()) - 1))];
    const std::vector<int> motifB = Rhythms()[size_t(rng.Int(0, int(Rhythms().size()) - 1))];
    const int arpeggio = rng.Int(0, 2);
    Rng tuneA(s.seed * 31 + 1);
    const uint64_t tuneSeedA = tuneA.Next();
    for (int p = 0; p < phrases; ++p)
    {
        const bool intro = p == 0, ending = p == phrases - 1;
        const bool middle = !intro && !ending && (p % 4 == 3);
        const std::vector<int>& prog = middle ? progB : progA;
        const double at = p * 4 * bar;
        const double lift = intro ? 0.6 : (ending ? 0.8 : 1.0);

        for (int b = 0; b < 4; ++b)
        {
            const int root = ending && b == 3 ? 0 : prog[size_t(b)];
            const double t0 = at + b * bar;
            // Bass: the root on one, the fifth or the root again on three.
            mix.Pluck(t0, beat * 1.8, note(root, -2), 0.32 * lift, 0, 6, 0.9);
            mix.Pluck(t0 + 2 * beat, beat * 1.8, note(root + (rng.Unit() < 0.5f ? 4 : 0), -2), 0.26 * lift, 0,
                      6, 0.9);
            // Pad under everything.
            for (int third : {0, 2, 4})
                mix.Pad(t0, bar + 0.1, note(root + third, -1), 0.035 * lift, third == 2 ? 0.5 : -0.4);
            // Broken chord in eighths.
            static const int patterns[3][8] = {
                {0, 2, 4, 7, 4, 2, 0, 2}, {0, 4, 2, 4, 7, 4, 2, 4}, {0, 2, 4, 2, 7, 4, 2, 4}};
            for (int e = 0; e < 8; ++e)
            {
                if (ending && b == 3 && e > 0)
                    break;
                mix.Pluck(t0 + e * eighth, eighth * 1.5, note(root + patterns[arpeggio][e], 0), 0.1 * lift,
                          e % 2 ? 0.45 : -0.45, 8, 0.6);
            }
            if (!intro && !ending && (p % 2 == 0 || middle))
                for (int e = 1; e < 8; e += 2)
                    mix.Brush(t0 + e * eighth, 0.05, rng);
        }
        if (intro)
            continue;
        // The tune: the same seed for every A, so it comes back recognisably.
        Rng tune(middle ? s.seed * 57 + uint64_t(p) : tuneSeedA + uint64_t(p % 2));
        const std::vector<Note> phrase = Phrase(tune, prog, middle ? motifB : motifA, ending || p % 2 == 0);
        for (const Note& n : phrase)
        {
            const double t = at + n.beat8 * eighth;
            mix.Pluck(t, n.length8 * eighth, note(n.degree, 0), 0.22, -0.1, 10, 0.5 + 0.1 * n.length8);
            if (middle && rng.Unit() < s.sparkle)
                mix.Bell(t, note(n.degree + 7, 1), 0.05, 0.5);
        }
        if (!middle && rng.Unit() < s.sparkle)
            mix.Bell(at + 3 * bar + 2 * beat, note(7 + prog[3], 1), 0.06, 0.6);
    }
    // The home chord rings out.
    const double end = s.bars * bar;
    for (int third : {0, 2, 4, 7})
        mix.Pluck(end, beat * 2, note(third, -1), 0.12, third == 2 ? 0.4 : -0.3, 8, 1.6);
}
} // namespace datagen

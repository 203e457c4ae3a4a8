#pragma once
// What the level pictures share inside the generator: the palette picks, the
// binding round a quilt, the sky bands, the patchwork blocks, and the
// painters of each kind (listed by SewnKinds).
#include "Fabric.h"
#include "LevelPictures.h"
#include "SewnKit.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace datagen::sewn
{
using namespace fabric;
using namespace kit;
namespace c = fabric::colour;
constexpr float kPi = 3.14159265f;

template <class T> const T& Pick(Rng& rng, const std::vector<T>& from)
{
    return from[size_t(rng.Int(0, int(from.size()) - 1))];
}

inline Col Pick(Rng& rng, std::initializer_list<Col> from)
{
    return from.begin()[rng.Int(0, int(from.size()) - 1)];
}

// The binding round every quilt: a strip of cloth with a stitched seam.
void Bind(Canvas& cv, const Fabric& fabric, float u);
Fabric BindingCloth(Rng& rng, const std::vector<Col>& palette, float u);
const std::vector<std::vector<Col>>& Schemes();

struct Piece
{
    Contour outline;
    int cloth; // 0 the block's ground, 1.. its prints
};
// One patchwork block of the given type in the square (x, y, s).
std::vector<Piece> Block(int type, float x, float y, float s, Rng& rng);

struct Hill
{
    float base, amp, f1, f2, p1, p2;
    float operator()(float x, float w) const
    {
        const float t = x / w * 2 * kPi;
        return base - amp * (0.65f * std::sin(f1 * t + p1) + 0.35f * std::sin(f2 * t + p2));
    }
};
void Sky(Canvas& cv, Rng& rng, const std::vector<Col>& bands, float bottom, float u, int quilt, Pt centre);

Image SewnQuilt(int w, int h, Rng& rng);
Image SewnMedallion(int w, int h, Rng& rng);
Image TitleQuilt(int w, int h, Rng& rng);
Image SewnLandscape(int w, int h, Rng& rng);
Image SewnNight(int w, int h, Rng& rng);
Image SewnSea(int w, int h, Rng& rng);
Image SewnGarden(int w, int h, Rng& rng);
Image SewnStillLife(int w, int h, Rng& rng);
} // namespace datagen::sewn

#include "Composer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// The pieces play once through in a level, so each must be long enough not
// to end mid-level too soon, and must fade out rather than stop mid-note.
TEST(Composer, PiecesLastOneToThreeMinutesAndRingOut)
{
    const int rate = 8000;
    for (const datagen::ComposedPiece& piece : datagen::ComposedPieces())
    {
        SCOPED_TRACE(piece.name);
        if (piece.name.rfind("in_game_", 0) == 0)
        {
            EXPECT_GE(piece.seconds, 60.0);
            EXPECT_LE(piece.seconds, 180.0);
        }
        const size_t frames = size_t(piece.seconds * rate);
        std::vector<double> left(frames), right(frames);
        datagen::ComposePiece(piece.name, rate, left, right);
        double peak = 0, tail = 0;
        for (size_t i = 0; i < frames; ++i)
            peak = std::max(peak, std::fabs(left[i]));
        for (size_t i = frames - rate / 20; i < frames; ++i)
            tail = std::max(tail, std::fabs(left[i]));
        EXPECT_GT(peak, 0.0);
        EXPECT_LT(tail, peak * 0.2);
    }
}

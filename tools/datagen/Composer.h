#pragma once
#include <string>
#include <vector>

namespace datagen
{
// The game's music, composed from a seed per piece: an intro, a tune, its
// answer, a middle part and the tune again, over bass, broken chords and a
// soft pad, ending on the home chord.
struct ComposedPiece
{
    std::string name;
    double seconds;
};
const std::vector<ComposedPiece>& ComposedPieces();
// Adds the piece into the two channels (already sized to its length).
void ComposePiece(const std::string& name, int rate, std::vector<double>& left, std::vector<double>& right);
} // namespace datagen

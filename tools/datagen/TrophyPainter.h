#pragma once
#include "Image.h"

#include <string>
#include <vector>

namespace datagen
{
// A round trophy medal of the given side: a gold rim around a disc of the
// hue (0..1) with a white emblem. Emblems: "flag", "clock", "star", "bulb",
// "check", "patch", "chain", "coin", "hand", "crown", and "closed" (a grey
// medal with a keyhole, for trophies not yet earned). Throws
// std::invalid_argument for an unknown emblem or a side below 16.
Image PaintTrophy(const std::string& emblem, int side, float hue);
std::vector<std::string> TrophyEmblems();

// A particle picture: a soft white dot of the given side whose alpha falls
// off from the centre, to be tinted by the emitter's colours.
Image PaintParticle(int side);
} // namespace datagen

#pragma once
#include <string>

namespace QOR
{
// Used for both the "hot_spot" and the "anchor" attribute of a screen object.
enum HotSpotType
{
    HS_UL = 0,
    HS_MU = 1,
    HS_UR = 2,
    HS_ML = 3,
    HS_MID = 4,
    HS_MR = 5,
    HS_DL = 6,
    HS_MD = 7,
    HS_DR = 8,
    HS_CUSTOM = 9, // set numerically, never parsed
};

// Exact, case-sensitive; empty and unknown names give HS_MID.
HotSpotType ParseHotSpot(const std::string& name);
} // namespace QOR

/*
 * Turns a name into its enum value by table position, so the table must keep the enum's order.
 */
#include "QOR/core/HotSpotType.h"

namespace QOR
{
HotSpotType ParseHotSpot(const std::string& name)
{
    static const char* const kNames[] = {"HS_UL", "HS_MU", "HS_UR", "HS_ML", "HS_MID",
                                         "HS_MR", "HS_DL", "HS_MD", "HS_DR"};
    for (int i = 0; i < 9; ++i)
        if (name == kNames[i])
            return HotSpotType(i);
    return HS_MID;
}
} // namespace QOR

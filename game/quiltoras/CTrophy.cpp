/*
 * Maps a trophy's type word to its number by the word's position in a name table.
 */
#include "quiltoras/CTrophy.h"

#include <iterator>

namespace quiltoras
{
namespace
{
// The order must match TrophyType, since the index found becomes m_Type: "hint_use" stands at 3,
// TROPHY_HINT_USE.
const char* const kTypeNames[] = {
    "level_complete",   "time_throw_level_complete", "all_star",
    "hint_use",         "without_mistakes",          "put_patches",
    "patches_in_a_row", "time_throw_level_score",    "left_hand",
    "all_trophy",
};
} // namespace

CTrophy::CTrophy(const std::string& name) : QOR::CBaseObject(name) {}

CTrophy::~CTrophy() = default;

void CTrophy::SetType(const std::string& type)
{
    for (int i = 0; i < int(std::size(kTypeNames)); ++i)
        if (type == kTypeNames[i])
        {
            m_Type = i;
            return;
        }
}
} // namespace quiltoras

#pragma once
#include <vector>

namespace QOR
{
class CPlayerManager;
} // namespace QOR

namespace quiltoras
{
// The slots of the created game profiles whose time-throw record is not 0,
// best record first; equal records keep slot order. Every slot is looked at
// by its created flag, since loading can leave gaps between profiles.
std::vector<int> RankTimeThrowRecords(const QOR::CPlayerManager& players);
} // namespace quiltoras

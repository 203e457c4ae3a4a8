/*
 * Ranks profile slots by their time-throw record: eligible slots are gathered in slot order, then
 * sorted in place by looking each record up again.
 */
#include "quiltoras/TimeThrowRecords.h"

#include "QOR/player/CPlayerManager.h"
#include "quiltoras/CQuiltorasPlayer.h"

#include <utility>

namespace quiltoras
{
namespace
{
int RecordOf(const QOR::CPlayerManager& players, int slot)
{
    auto* player = dynamic_cast<const CQuiltorasPlayer*>(players.GetSlot(slot));
    return player ? player->m_TimeThrowRecord : 0;
}
} // namespace

std::vector<int> RankTimeThrowRecords(const QOR::CPlayerManager& players)
{
    std::vector<int> ranked;
    for (int slot = 0; slot < players.GetSlotCount(); ++slot)
    {
        const QOR::CBasePlayer* player = players.GetSlot(slot);
        // Slots 0 to 3 with records 30, 0, 50 and 30 gather as 0, 2, 3 and come out as 2, 0, 3.
        if (player && player->m_Created && RecordOf(players, slot) != 0)
            ranked.push_back(slot);
    }
    // Bubble sort, swapping only a strictly lower record forward: ties stay in slot order.
    for (std::size_t pass = 0; pass + 1 < ranked.size(); ++pass)
        for (std::size_t i = 0; i + 1 < ranked.size() - pass; ++i)
            if (RecordOf(players, ranked[i]) < RecordOf(players, ranked[i + 1]))
                std::swap(ranked[i], ranked[i + 1]);
    return ranked;
}
} // namespace quiltoras

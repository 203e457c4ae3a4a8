/*
 * Fills a fixed set of rows with the time throw records. Init looks up the row labels once and
 * stores them; OnShow ranks the profiles and writes names and scores into those labels, so Init
 * must come first. While no player is created, Init stores no rows.
 */
#include "quiltoras/CRecordTableWindow.h"

#include "QOR/engine/CGameEngine.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/LabelTemplate.h"
#include "quiltoras/TimeThrowRecords.h"

#include <string>

namespace quiltoras
{
namespace
{
const char* const kLayout = "xml/screens/quiltora/window_record_table.xml";

bool AnyCreated(const QOR::CPlayerManager& players)
{
    for (int slot = 0; slot < players.GetSlotCount(); ++slot)
        if (players.GetSlot(slot) && players.GetSlot(slot)->m_Created)
            return true;
    return false;
}
} // namespace

CRecordTableWindow::~CRecordTableWindow() = default;

void CRecordTableWindow::Init()
{
    LoadLayout(kLayout);
    m_Rows.clear();
    const QOR::CPlayerManager& players = QOR::g_Engine->m_PlayerManager;
    if (!AnyCreated(players))
        return;
    for (int slot = 0; slot < QOR::CPlayerManager::kMaxSlots; ++slot)
    {
        const std::string name = "record_" + std::to_string(slot) + "_container";
        QOR::CBaseObject* row = GetChild(name);
        if (!row)
            QOR::LogInfo("%s: %s not found", kLayout, name.c_str());
        // A missing row still takes its place in the list, so that row index and rank stay in
        // step; OnShow checks each label for null.
        m_Rows.emplace_back(FindLabel(row, "player_name", kLayout), FindLabel(row, "player_score", kLayout));
    }
}

void CRecordTableWindow::OnShow()
{
    const QOR::CPlayerManager& players = QOR::g_Engine->m_PlayerManager;
    const std::vector<int> ranked = RankTimeThrowRecords(players);
    if (ranked.empty())
        return;
    if (QOR::CBaseObject* none = GetChild("no_record_label"))
        none->SetVisible(false);
    for (std::size_t i = 0; i < ranked.size() && i < m_Rows.size(); ++i)
    {
        // The ranking holds slot numbers, not players: if it is 2, 0, the first row shows slot 2.
        // The cast relies on the slot holding this game's profile type.
        auto* player = static_cast<const CQuiltorasPlayer*>(players.GetSlot(ranked[i]));
        if (m_Rows[i].first)
            m_Rows[i].first->SetText(player->GetName());
        if (m_Rows[i].second)
            m_Rows[i].second->SetText(QOR::IntToWString(player->m_TimeThrowRecord));
    }
}

void CRecordTableWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (event.type == QOR::EVENT_CLICK && sender && sender->GetName() == "ok_button")
        Hide();
}
} // namespace quiltoras

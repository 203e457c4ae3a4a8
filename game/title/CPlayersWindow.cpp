/*
 * Shows the profile slots as rows and keeps the player manager in step with what is clicked.
 * OnShow fills the rows from the manager, SelectPlayer moves the highlight and applies a profile's
 * settings, and DispatchEvent routes clicks, the answer to the delete question and notices from
 * the add-player window. After each change OnShow runs again, so the rows are rebuilt from the
 * manager rather than patched one by one.
 */
#include "title/CPlayersWindow.h"

#include "common/CConfirmWindow.h"
#include "title/CAddPlayerWindow.h"
#include "title/CSceneTitle.h"

#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CCursorObject.h"
#include "QOR/gui/CLabelObject.h"

#include <cstdlib>

namespace game
{
namespace
{
const char* const kLayout = "xml/screens/title/window_players.xml";
const char* const kPlayersContainer = "players_container";
const char* const kHudContainer = "hud_container";
const char* const kRowPrefix = "player_";

// Slot 3 gives "player_3". The layout uses that name twice, for the row and for the button inside
// it, hence the nested lookups below.
std::string RowName(int slot)
{
    return kRowPrefix + std::to_string(slot);
}

// The first component of the color is the alpha: 255 shows an element and 0 makes it invisible.
QOR::Color White(float alpha)
{
    return QOR::Color(alpha, 255.0f, 255.0f, 255.0f);
}

int CreatedCount(const QOR::CPlayerManager& players)
{
    int created = 0;
    for (int i = 0; i < players.GetSlotCount(); ++i)
        created += players.GetSlot(i)->m_Created ? 1 : 0;
    return created;
}
} // namespace

void CPlayersWindow::Init()
{
    LoadLayout(kLayout);
}

void CPlayersWindow::OnShow()
{
    QOR::CBaseObject* rows = GetChild(kPlayersContainer);
    QOR::CBaseObject* hud = GetChild(kHudContainer);
    if (!rows || !hud)
        return;
    QOR::CPlayerManager& players = QOR::g_Engine->m_PlayerManager;
    for (int i = 0; i < players.GetSlotCount(); ++i)
    {
        QOR::CBaseObject* row = rows->GetChild(RowName(i));
        // The layout may hold fewer rows than there are slots; a slot without a row is skipped.
        if (!row)
            continue;
        QOR::CBaseObject* button = row->GetChild(RowName(i));
        if (players.GetSlot(i)->m_Created)
        {
            auto* label = dynamic_cast<QOR::CLabelObject*>(row->GetChild("label"));
            if (!label)
                continue;
            label->SetText(players.GetSlot(i)->GetName());
            row->SetColor(White(255.0f), true);
            if (button)
                button->SetDisabled(false);
        }
        else
        {
            row->SetColor(White(0.0f), true);
            // Disabled, not merely unclickable: buttons ignore that flag.
            if (button)
                button->SetDisabled(true);
        }
    }
    // Runs after the loop so the highlight is painted last. Passing the current index leaves
    // changed false, so a refresh saves the players file but does not touch volumes or full
    // screen.
    SelectPlayer(players.GetCurrentIndex());
    const int created = CreatedCount(players);
    if (QOR::CBaseObject* add = hud->GetChild("add"))
        add->SetDisabled(created >= players.GetSlotCount());
    if (QOR::CBaseObject* remove = hud->GetChild("delete"))
        remove->SetDisabled(created <= 1);
}

void CPlayersWindow::SelectPlayer(int index)
{
    QOR::CBaseObject* rows = GetChild(kPlayersContainer);
    if (!rows)
        return;
    QOR::CGameEngine& engine = *QOR::g_Engine;
    QOR::CPlayerManager& players = engine.m_PlayerManager;
    // A negative index passes this check and means no selection: no button matches it, so every
    // highlight is cleared. An index past the end or an empty slot is refused before anything
    // changes.
    if (index >= 0 && (index >= players.GetSlotCount() || !players.GetSlot(index)->m_Created))
        return;
    for (int i = 0; i < players.GetSlotCount(); ++i)
        if (QOR::CBaseObject* row = rows->GetChild(RowName(i)))
            if (QOR::CBaseObject* button = row->GetChild(RowName(i)))
                button->SetColor(White(i == index ? 255.0f : 0.0f), true);
    // Must be compared before SetCurrentIndex, or it would always come out false.
    const bool changed = index != players.GetCurrentIndex();
    players.SetCurrentIndex(index);
    players.SavePlayersFile();

    QOR::CBasePlayer* player = players.GetCurrentPlayer();
    QOR::CCursorObject::Show(player->m_CustomCursor);
    if (!changed)
        return;
    // Everything else the newly chosen profile sets.
    engine.m_SoundManager.SetGroupVolume("sounds", player->m_SoundVolume / 100.0f);
    // Profiles store volumes as percentages, so 80 becomes a group volume of 0.8.
    engine.m_SoundManager.SetGroupVolume("music", player->m_MusicVolume / 100.0f);
    // The display mode is switched only when the profile differs from the current state.
    if (engine.m_Fullscreen != player->m_Fullscreen)
        engine.SetFullscreen(player->m_Fullscreen);
}

void CPlayersWindow::OpenBox(const char* name, int mode, const char* titleKey, const char* textKey)
{
    QOR::CStringTable& strings = QOR::g_Engine->m_StringTable;
    auto* box = new CConfirmWindow(name);
    box->Init();
    box->SetContent(mode, strings.GetString(titleKey), strings.GetString(textKey));
    box->Show();
    AddChild(box);
}

void CPlayersWindow::OpenAddPlayerWindow(bool editMode)
{
    auto* window = new CAddPlayerWindow("AddPlayerWindow");
    window->Init("");
    // Show has to come before SetEditMode, because OnShow resets the text that SetEditMode fills
    // in.
    window->Show();
    if (editMode)
        window->SetEditMode();
    AddChild(window);
}

void CPlayersWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (!sender)
        return;
    const std::string& name = sender->GetName();
    QOR::CPlayerManager& players = QOR::g_Engine->m_PlayerManager;
    // A row click carries its slot in the button's name: "player_3" is longer than the
    // seven-character prefix, and the digits after it give slot 3.
    if (event.type == QOR::EVENT_CLICK)
    {
        if (name == "close")
        {
            Hide();
            if (g_TitleScene)
                g_TitleScene->SetPlayerName(players.GetCurrentPlayer()->GetName());
        }
        else if (name == "add")
            OpenAddPlayerWindow(false);
        else if (name == "edit")
            OpenAddPlayerWindow(true);
        else if (name == "delete")
            OpenBox("DeleteConfirm", CConfirmWindow::MODE_QUESTION, "confirm_delete_player_title",
                    "confirm_delete_player_description");
        else if (name.find(kRowPrefix) != std::string::npos && name.size() > 7)
            SelectPlayer(std::atoi(name.c_str() + 7));
    }
    else if (event.type == QOR::EVENT_CONFIRM && name == "DeleteConfirm")
    {
        // A negative index means no profile is selected, so there is nothing to delete.
        if (players.GetCurrentIndex() >= 0)
        {
            players.DeletePlayer(players.GetCurrentIndex());
            OnShow();
        }
    }
    else if (event.type == QOR::EVENT_NAMED)
    {
        // An added or renamed profile arrives here from the child window. A click on the disabled
        // "add" button is also reported, so the player learns why it does not respond.
        if (event.name == "players_modified")
            OnShow();
        else if (event.name == "disabled_click" && name == "add")
            OpenBox("PlayersLimitMessage", CConfirmWindow::MODE_MESSAGE, "confirm_players_limit_title",
                    "confirm_players_limit_description");
    }
}
} // namespace game

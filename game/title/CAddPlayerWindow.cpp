/*
 * Turns the typed name into a new profile or a new name for the current one. A click on "create"
 * leads to Create, which checks the name, changes the player manager, updates the title, tells the
 * parent window and hides. A refused name opens a message box as a child and leaves this window
 * open for another try. OnHidden then forwards the pending action if a profile was created.
 */
#include "title/CAddPlayerWindow.h"

#include "common/CConfirmWindow.h"
#include "title/CSceneTitle.h"

#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CInputTextObject.h"
#include "QOR/gui/CLabelObject.h"

namespace game
{
namespace
{
const char* const kLayout = "xml/screens/title/window_add_player.xml";
const char* const kBackground = "background";
const char* const kInput = "input_text";
const char* const kTitle = "add_title";
} // namespace

CAddPlayerWindow::~CAddPlayerWindow() = default;

void CAddPlayerWindow::Init(const std::string& pendingMessage)
{
    LoadLayout(kLayout);
    m_PendingMessage = pendingMessage;
    m_Created = false;
}

void CAddPlayerWindow::OnShow()
{
    // A missing background is taken as a layout that did not load, and the window is left alone.
    if (!GetChild(kBackground))
        return;
    m_Input = dynamic_cast<QOR::CInputTextObject*>(GetChild(kInput));
    if (!m_Input)
        return;
    // Showing resets the text, which is why SetEditMode has to fill in the name afterwards.
    m_Input->RevertText();
    m_Input->SetFocused(true);
    m_Input->UpdateCaret();
}

void CAddPlayerWindow::SetEditMode()
{
    if (!GetChild(kBackground))
        return;
    auto* input = dynamic_cast<QOR::CInputTextObject*>(GetChild(kInput));
    if (!input)
        return;
    const std::wstring name = QOR::g_Engine->m_PlayerManager.GetCurrentPlayer()->GetName();
    input->SetText(name);
    input->SetCaret(int(name.size()));
    input->UpdateCaret();
    m_EditMode = true;
    // The same window renames: its title and button say so.
    QOR::CStringTable& strings = QOR::g_Engine->m_StringTable;
    if (auto* title = dynamic_cast<QOR::CLabelObject*>(GetChild(kTitle)))
        title->SetText(strings.GetString("rename_player_title"));
    if (QOR::CBaseObject* create = GetChild("create"))
        if (auto* label = dynamic_cast<QOR::CLabelObject*>(create->GetChild("label")))
            label->SetText(strings.GetString("rename_player_ok"));
}

void CAddPlayerWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (event.type != QOR::EVENT_CLICK || !sender)
        return;
    if (sender->GetName() == "close")
        Hide();
    else if (sender->GetName() == "create")
        Create();
}

void CAddPlayerWindow::Create()
{
    auto* input = dynamic_cast<QOR::CInputTextObject*>(GetChild(kInput));
    // Clicks during the hide animation are dropped; otherwise a second click could find the name
    // just created and report it as a duplicate.
    if (!input || GetState() == STATE_HIDING || GetState() == STATE_HIDDEN)
        return;
    QOR::CPlayerManager& players = QOR::g_Engine->m_PlayerManager;
    const std::wstring name = input->GetText();
    if (name.empty())
    {
        OpenMessage("EmptyMessage", "confirm_player_empty_title", "confirm_player_empty_description");
        return;
    }
    if (players.IsNameUsed(name, m_EditMode))
    {
        OpenMessage("DuplicateMessage", "confirm_player_duplicates_title",
                    "confirm_player_duplicates_description");
        return;
    }
    if (m_EditMode)
    {
        // Saved at once: a rename is not lost to a crash before the next save.
        players.RenameCurrentPlayer(name);
    }
    else
    {
        // A negative slot means no profile was made. The limit message opens and m_Created stays
        // false, so OnHidden sends nothing.
        if (players.CreatePlayer(name) < 0)
        {
            OpenMessage("PlayersLimitMessage", "confirm_players_limit_title",
                        "confirm_players_limit_description");
            return;
        }
        m_Created = true;
    }
    if (g_TitleScene)
        g_TitleScene->SetPlayerName(players.GetCurrentPlayer()->GetName());
    // CPlayersWindow answers this event by refilling its rows, while CSceneTitle does nothing with
    // it.
    if (QOR::CBaseObject* parent = GetParent())
        parent->DispatchEvent(QOR::Event("players_modified", 0), this);
    Hide();
}

void CAddPlayerWindow::OpenMessage(const char* name, const char* titleKey, const char* textKey)
{
    QOR::CStringTable& strings = QOR::g_Engine->m_StringTable;
    auto* box = new CConfirmWindow(name);
    box->Init();
    box->SetContent(CConfirmWindow::MODE_MESSAGE, strings.GetString(titleKey), strings.GetString(textKey));
    box->Show();
    AddChild(box);
}

void CAddPlayerWindow::OnHidden()
{
    // Waiting for the hide to finish keeps the title's next window or fade from starting over this
    // one.
    if (m_Created && !m_PendingMessage.empty() && g_TitleScene)
        g_TitleScene->DispatchEvent(QOR::Event(m_PendingMessage, 0), g_TitleScene);
}
} // namespace game

/*
 * Turns clicks on a layout's buttons into a single answer for the window's parent and then hides
 * the window. Init must run before SetContent, which fills in the labels and removes the buttons
 * that the mode does not use. The window's state, inherited from CGameWindow, keeps later clicks
 * from answering again.
 */
#include "common/CConfirmWindow.h"

#include "QOR/gui/CLabelObject.h"

namespace game
{
namespace
{
const char* const kLayout = "xml/screens/common/window_confirm.xml";
const char* const kBackground = "background";
const char* const kTitle = "title";
const char* const kText = "text";
const char* const kYes = "yes";
const char* const kNo = "no";
const char* const kOk = "ok";
const char* const kClose = "close";

// Out of sight and out of reach: a hidden, disabled button far off screen.
void PutAway(QOR::CBaseObject* button)
{
    // A layout may lack the button; there is nothing to put away then.
    if (!button)
        return;
    button->SetVisible(false);
    button->SetDisabled(true);
    button->SetPosition(QOR::Vector(-1000.0f, -1000.0f, 0.0f));
}
} // namespace

void CConfirmWindow::Init()
{
    LoadLayout(kLayout);
}

void CConfirmWindow::SetContent(int mode, const std::wstring& title, const std::wstring& text)
{
    if (!GetChild(kBackground))
        return;
    auto* titleLabel = dynamic_cast<QOR::CLabelObject*>(GetChild(kTitle));
    if (!titleLabel)
        return;
    titleLabel->SetText(title);
    auto* textLabel = dynamic_cast<QOR::CLabelObject*>(GetChild(kText));
    if (!textLabel)
        return;
    textLabel->SetText(text);

    // A mode other than these two leaves all the buttons as loaded.
    if (mode == MODE_QUESTION)
        PutAway(GetChild(kOk));
    else if (mode == MODE_MESSAGE)
    {
        PutAway(GetChild(kYes));
        PutAway(GetChild(kNo));
    }
}

void CConfirmWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (event.type != QOR::EVENT_CLICK || !sender)
        return;
    // One answer per box: clicks that arrive while it closes are not answers.
    if (GetState() == STATE_HIDING || GetState() == STATE_HIDDEN)
        return;
    const std::string& name = sender->GetName();
    // A box without a parent has nobody to answer, but it still closes on a click.
    QOR::CBaseObject* owner = GetParent();
    if (name == kNo || name == kClose)
    {
        if (owner)
            owner->DispatchEvent(QOR::Event("no_confirm", 0), this);
        Hide();
    }
    else if (name == kYes || name == kOk)
    {
        if (owner)
            owner->DispatchEvent(QOR::Event(QOR::EVENT_CONFIRM, 0), this);
        Hide();
    }
}
} // namespace game

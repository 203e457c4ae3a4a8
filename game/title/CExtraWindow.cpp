/*
 * Maps clicks on the menu's buttons to child windows, each built anew, loaded from its layout,
 * attached and shown. The menu itself stays open underneath until "ok_button" hides it.
 */
#include "title/CExtraWindow.h"

#include "common/CGalleryWindow.h"
#include "quiltoras/CRecordTableWindow.h"
#include "title/CTrophyListWindow.h"

namespace game
{
void CExtraWindow::Init()
{
    LoadLayout("xml/screens/title/window_extra.xml");
}

void CExtraWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (event.type != QOR::EVENT_CLICK || !sender)
        return;
    // These names have to match the buttons in window_extra.xml; a name not listed here is ignored
    // without a message.
    const std::string& name = sender->GetName();
    if (name == "ok_button")
        Hide();
    else if (name == "record_button")
        OpenRecordTableWindow();
    else if (name == "trophy_button")
        OpenTrophyListWindow();
    else if (name == "gallery_button")
        OpenGalleryWindow();
}

void CExtraWindow::OpenRecordTableWindow()
{
    auto* window = new quiltoras::CRecordTableWindow("recordTableWindow");
    window->Init();
    AddChild(window);
    window->Show();
    // The record table is also raised above the menu's other children.
    MoveChildToFront(window);
}

void CExtraWindow::OpenTrophyListWindow()
{
    auto* window = new CTrophyListWindow("trophyListWindow");
    window->Init();
    AddChild(window);
    window->Show();
}

void CExtraWindow::OpenGalleryWindow()
{
    auto* window = new CGalleryWindow("galleryWindow");
    window->Init();
    AddChild(window);
    window->Show();
}
} // namespace game

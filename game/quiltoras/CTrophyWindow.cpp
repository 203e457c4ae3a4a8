/*
 * Takes trophies off the current profile's queue and announces one per window. ShowNextTrophy
 * picks an entry, marks it taken, then builds and fills the window and hands it the continuation.
 * A click on "ok_button" hides the window, and OnHidden then runs that continuation, which may
 * open the next one. Init has to come before SetTrophy, because it finds the children that
 * SetTrophy fills.
 */
#include "quiltoras/CTrophyWindow.h"

#include "QOR/core/Log.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/CLabelObject.h"
#include "quiltoras/CQuiltorasPlayer.h"

namespace quiltoras
{
namespace
{
const char* const kLayout = "xml/screens/quiltora/window_trophy.xml";
const char* const kBack = "back";
const char* const kImage = "trophy_image";
const char* const kName = "trophy_name_text";
const char* const kDescription = "trophy_description_text";
const char* const kOk = "ok_button";

template <class T> T* Find(QOR::CBaseObject* parent, const char* name)
{
    // A child that is not a T counts as missing too, as dynamic_cast gives null for it.
    T* found = parent ? dynamic_cast<T*>(parent->GetChild(name)) : nullptr;
    if (!found)
        QOR::LogInfo("%s: %s not found", kLayout, name);
    return found;
}
} // namespace

void CTrophyWindow::Init()
{
    LoadLayout(kLayout);
    QOR::CBaseObject* back = GetChild(kBack);
    if (!back)
        QOR::LogInfo("%s: %s not found", kLayout, kBack);
    m_TrophyImage = Find<QOR::CGraphicsObject>(back, kImage);
    m_TrophyName = Find<QOR::CLabelObject>(back, kName);
    m_TrophyDescription = Find<QOR::CLabelObject>(back, kDescription);
}

void CTrophyWindow::SetTrophy(int index, const std::string& image, const std::wstring& name,
                              const std::wstring& description)
{
    m_TrophyIndex = index;
    if (m_TrophyImage)
        m_TrophyImage->SetTexture(image);
    if (m_TrophyName)
        m_TrophyName->SetText(name);
    if (m_TrophyDescription)
        m_TrophyDescription->SetText(description);
}

void CTrophyWindow::Show()
{
    QOR::CWindowObject::Show();
    game::PlaySoundIfKnown("trophy_give");
}

void CTrophyWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (event.type == QOR::EVENT_CLICK && sender && sender->GetName() == kOk)
        Hide();
}

void CTrophyWindow::OnHidden()
{
    // Taken out first: the continuation may open the next window.
    std::function<void()> continuation = std::move(m_Continuation);
    // A moved-from std::function has an unspecified state, so it is emptied here; a second
    // OnHidden then runs nothing.
    m_Continuation = nullptr;
    if (continuation)
        continuation();
}

CTrophyWindow* ShowNextTrophy(QOR::CBaseObject* owner, std::function<void()> continuation)
{
    CQuiltorasPlayer* player = GetCurrentPlayer();
    if (!player || !owner)
        return nullptr;
    int index = -1;
    // Entries that name no trophy are dropped on the way: with 10 trophies, a queue of 12, 3
    // discards 12 and opens trophy 3.
    while (index < 0 && !player->m_TrophyQueue.empty())
    {
        index = player->m_TrophyQueue.front();
        player->m_TrophyQueue.erase(player->m_TrophyQueue.begin());
        if (index >= int(player->m_Trophies.size()))
            index = -1;
    }
    if (index < 0)
        return nullptr;
    CTrophy& trophy = *player->m_Trophies[std::size_t(index)];
    trophy.m_Taken = true;

    auto* window = new CTrophyWindow("TrophyWindow");
    window->Init();
    window->SetTrophy(index, trophy.GetImage(), trophy.GetName(), trophy.GetDescription());
    window->SetContinuation(std::move(continuation));
    window->Show();
    owner->AddChild(window);
    return window;
}
} // namespace quiltoras

/*
 * Fills a window with the current player's trophies and a counter of the taken ones. OnShow walks
 * the trophies in pairs and hands the list one item per pair, described by two parallel vectors of
 * placeholder names and values. AddHalf appends one trophy's part to both vectors, with an empty
 * suffix for the left half and "_2" for the right.
 */
#include "title/CTrophyListWindow.h"

#include "QOR/core/StringUtils.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/gui/CListObject.h"
#include "quiltoras/CQuiltorasPlayer.h"

#include <string>
#include <vector>

namespace game
{
namespace
{
// The row's background is picked by whether that trophy was taken; an unused right half gets the
// closed one.
const char* const kOpenBack = "images/trophy/open_back.png";
const char* const kClosedBack = "images/trophy/closed_back.png";

// The five placeholders of one half of a row and their values.
void AddHalf(std::vector<std::string>& keys, std::vector<std::string>& values,
             const quiltoras::CTrophy& trophy, const std::string& suffix)
{
    // Keys and values pair up by position, so a placeholder added here needs its value at the same
    // place in the list below.
    keys.insert(keys.end(), {"%%BACK" + suffix + "%%", "%%NAME" + suffix + "%%", "%%TEXT" + suffix + "%%",
                             "%%TROPHY" + suffix + "%%", "%%IS_HIDE" + suffix + "%%"});
    values.insert(values.end(), {trophy.m_Taken ? kOpenBack : kClosedBack, "#" + trophy.m_NameKey,
                                 "#" + trophy.m_DescriptionKey,
                                 trophy.m_Taken ? trophy.GetImage() : trophy.GetCloseImage(), "false"});
}
} // namespace

void CTrophyListWindow::Init()
{
    LoadLayout("xml/screens/title/window_trophy_list.xml");
}

void CTrophyListWindow::OnShow()
{
    quiltoras::CQuiltorasPlayer* player = quiltoras::GetCurrentPlayer();
    auto* list = dynamic_cast<QOR::CListObject*>(GetChild("list"));
    // Without a current player neither rows nor counter are touched.
    if (!player)
        return;
    const std::vector<std::unique_ptr<quiltoras::CTrophy>>& trophies = player->m_Trophies;
    int taken = 0;
    // Five trophies give three items: (0, 1), (2, 3) and 4 with a hidden right half.
    for (std::size_t i = 0; i < trophies.size(); i += 2)
    {
        std::vector<std::string> keys;
        std::vector<std::string> values;
        AddHalf(keys, values, *trophies[i], "");
        taken += trophies[i]->m_Taken ? 1 : 0;
        if (i + 1 < trophies.size())
        {
            AddHalf(keys, values, *trophies[i + 1], "_2");
            taken += trophies[i + 1]->m_Taken ? 1 : 0;
        }
        else
        {
            // The hidden half still gets real values: no sprite of it looks
            // for a picture named after a placeholder.
            keys.insert(keys.end(),
                        {"%%BACK_2%%", "%%NAME_2%%", "%%TEXT_2%%", "%%TROPHY_2%%", "%%IS_HIDE_2%%"});
            values.insert(values.end(), {kClosedBack, "", "", trophies[i]->GetCloseImage(), "true"});
        }
        if (list)
            list->AddItem(keys, values);
    }
    if (auto* counter = dynamic_cast<QOR::CLabelObject*>(GetChild("trophy_counter_label")))
    {
        // Starting from the initial text keeps %s and %v available on each showing, as SetText
        // puts the finished numbers in the label.
        std::wstring text =
            QOR::ReplaceInWString(counter->GetInitialText(), L"%s", std::to_wstring(taken), false);
        text = QOR::ReplaceInWString(text, L"%v", std::to_wstring(trophies.size()), false);
        counter->SetText(text);
    }
}

void CTrophyListWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (event.type == QOR::EVENT_CLICK && sender && sender->GetName() == "menu_button")
        Hide();
}
} // namespace game

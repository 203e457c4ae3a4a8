// The trophy list: two trophies to a row, the taken ones on the open back
// with their own picture, an odd last row with its second half hidden and
// no placeholder left in it, and the count of taken trophies.
#include "title/CTrophyListWindow.h"

#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/gui/CListObject.h"
#include "QOR/resource/CTextureResource.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "support/Printed.h"
#include "support/ProbeScene.h"

#include <gtest/gtest.h>

namespace
{
using qortest::GameHarness;

// Gives an empty string for a missing object, another kind of object or a sprite without a
// texture, so a comparison fails with a readable message instead of a crash.
std::string TextureOf(QOR::CBaseObject* object)
{
    auto* sprite = dynamic_cast<QOR::CGraphicsObject*>(object);
    return sprite && sprite->GetTextureResource() ? sprite->GetTextureResource()->GetPath() : "";
}

TEST(CTrophyListWindow, RowsOfTwoWithTheTakenCounted)
{
    // The taken trophies are given by index from 0, while the counter text shows how many they
    // are.
    struct Case
    {
        int count;
        std::vector<int> taken;
        std::size_t rows;
        const wchar_t* counter;
    };
    // Five trophies need (5 + 1) / 2 = 3 rows and leave the last one half empty; four fill 2 rows
    // exactly. Index 1 is the second half of the first row and index 4 the first half of the last,
    // so both halves are seen taken.
    const Case cases[] = {
        {5, {1, 4}, 3, L"2/5"},
        {4, {}, 2, L"0/4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        GameHarness game;
        // Set before the game starts, because the player's list of trophies takes its length from
        // it, as the assertion below confirms.
        game.SetConfig("trophy_count", "int", std::to_string(c.count));
        game.Start();
        qortest::ProbeScene* scene = qortest::OpenProbeScene(game);
        quiltoras::CQuiltorasPlayer* player = quiltoras::GetCurrentPlayer();
        ASSERT_EQ(player->m_Trophies.size(), std::size_t(c.count));
        // Marked before the window is shown, so the rows and the counter are filled with them.
        for (int i : c.taken)
            player->m_Trophies[std::size_t(i)]->m_Taken = true;

        auto* window = new game::CTrophyListWindow("trophyListWindow");
        window->Init();
        // The scene takes the window over here, which is why the test never deletes it.
        scene->AddChild(window);
        std::string printed = qortest::Printed(
            [&]
            {
                window->Show();
                game.StepFor(300);
            });
        EXPECT_EQ(printed.find("%%"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("Error"), std::string::npos) << printed;

        auto* list = dynamic_cast<QOR::CListObject*>(window->GetChild("list"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItems().size(), c.rows);
        EXPECT_EQ(dynamic_cast<QOR::CLabelObject*>(window->GetChild("trophy_counter_label"))->GetText(),
                  c.counter);
        for (std::size_t row = 0; row < c.rows; ++row)
        {
            QOR::CBaseObject* item = list->GetItems()[row];
            for (int half = 0; half < 2; ++half)
            {
                // Rows run left to right: row 2, half 1 gives index 5, which is past the end of
                // five trophies.
                const std::size_t index = row * 2 + std::size_t(half);
                QOR::CBaseObject* part = item->GetChild(half == 0 ? "half_1" : "half_2");
                ASSERT_NE(part, nullptr);
                // The hidden half has no trophy behind it, so the loop must go on before the list
                // is read at that index.
                if (index >= std::size_t(c.count))
                {
                    EXPECT_FALSE(part->IsVisible());
                    continue;
                }
                const quiltoras::CTrophy& trophy = *player->m_Trophies[index];
                EXPECT_EQ(TextureOf(part->GetChild("back")),
                          trophy.m_Taken ? "images/trophy/open_back.png" : "images/trophy/closed_back.png");
                EXPECT_EQ(TextureOf(part->GetChild("trophy")),
                          trophy.m_Taken ? trophy.GetImage() : trophy.GetCloseImage());
            }
        }
    }
}
} // namespace

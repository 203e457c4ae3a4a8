/*
 * Runs PrepareGame on a bare engine from the harness and checks the state it leaves behind. The
 * expected values are the literal sizes, paths, font and cursor image, then eight player slots
 * that exist but are not yet created, and a separate default player.
 */
#include "GameEntry.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CCursorObject.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{
TEST(PrepareGame, GivesTheEngineTheGamesSettingsCursorAndProfileSlots)
{
    // Capture begins before the harness is built, so output from its construction is swallowed as
    // well; the captured text is dropped.
    testing::internal::CaptureStdout();
    qortest::EngineHarness h;
    game::PrepareGame(h.Engine());
    testing::internal::GetCapturedStdout();
    QOR::CGameEngine& e = h.Engine();
    EXPECT_EQ(e.m_FullscreenSize, QOR::Vector(1366, 768));
    EXPECT_EQ(e.m_WindowedSize, QOR::Vector(1024, 768));
    EXPECT_EQ(e.m_DesignSize, QOR::Vector(1024, 768));
    EXPECT_EQ(e.m_FontsPath, "xml/fonts.xml");
    EXPECT_EQ(e.m_StringsPath, "xml/strings.xml");
    EXPECT_EQ(e.m_ConfigPath, "xml/config.xml");
    EXPECT_EQ(e.m_AtlasFolder, "atlases");
    EXPECT_EQ(e.m_EditionFile, "edition.xml");
    EXPECT_EQ(e.m_EditionsFolder, "xml/editions");
    EXPECT_EQ(e.m_DefaultFont, "arial_bold_36");
    ASSERT_NE(e.m_Cursor, nullptr);
    EXPECT_EQ(e.m_Cursor->GetCursorImages().at("normal"), "images/cursor.png");
    EXPECT_EQ(e.m_PlayerManager.GetSlotCount(), 8);
    for (int i = 0; i < 8; ++i)
    {
        ASSERT_NE(e.m_PlayerManager.GetSlot(i), nullptr);
        EXPECT_FALSE(e.m_PlayerManager.GetSlot(i)->m_Created);
        EXPECT_EQ(e.m_PlayerManager.GetSlot(i)->m_Index, i);
    }
    ASSERT_NE(e.m_PlayerManager.GetDefaultPlayer(), nullptr);
    // Index -1 lies outside the slot range 0 to 7, which tells the default player from any slot.
    EXPECT_EQ(e.m_PlayerManager.GetDefaultPlayer()->m_Index, -1);
    EXPECT_EQ(e.m_PlayerManager.GetDefaultPlayer()->GetName(), L"");
}
} // namespace

/*
 * Checks that an event, built from a name or a kind, keeps its data word intact when copied, even
 * if the word is a pointer.
 */
#include "QOR/core/Event.h"

#include <gtest/gtest.h>

namespace
{
TEST(Event, KindsAndNamedMessagesCarryAPointerSizedWord)
{
    static_assert(sizeof(QOR::Event::data) == sizeof(void*), "event data must hold a pointer");
    int level = 7;
    QOR::Event named("load_level", reinterpret_cast<intptr_t>(&level));
    EXPECT_EQ(named.GetName(), "load_level");
    EXPECT_EQ(named.type, QOR::EVENT_NAMED);
    QOR::Event copy(named);
    EXPECT_EQ(*reinterpret_cast<int*>(copy.data), 7); // a 64-bit pointer survives the trip

    // An event built from a kind reports the name "Base Event".
    QOR::Event click(QOR::EVENT_CLICK, -5);
    EXPECT_EQ(click.GetName(), "Base Event");
    EXPECT_EQ(click.type, 1);
    EXPECT_EQ(click.data, -5);
}
} // namespace

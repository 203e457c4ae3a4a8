// The tape as a player works it: taking patches out refills from the back of
// the queue or closes the slots up, and drops over it go into the slot under
// the mouse or, on a full tape, push the first patch back into the queue.
#include "PlayDriver.h"

#include "QOR/core/Log.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

namespace
{
using namespace quiltoras;
using qortest::FixtureLevel;
using qortest::PlayDriver;

FixtureLevel SevenPatches()
{
    FixtureLevel level;
    level.number = 4;
    level.folder = 104;
    level.material = "cloth";
    level.columns = 4;
    level.rows = 2;
    level.patchCount = 7;
    level.staticIds = {7};
    return level;
}

std::vector<int> Slots(CTape* tape)
{
    std::vector<int> slots;
    for (int i = 0; i < tape->GetUsedSlots(); ++i)
        slots.push_back(tape->GetSlotPatch(i));
    return slots;
}

TEST(Tape, TakingOutRefillsFromTheQueueBackAndDropsGoWhereTheMouseIs)
{
    PlayDriver play({SevenPatches()});
    play.LoadAndPlay(4);
    CTape* tape = play.Tape();
    const std::vector<int> s = Slots(tape);
    ASSERT_EQ(s.size(), 5u);
    ASSERT_EQ(tape->GetQueue().size(), 2u);
    const int q0 = tape->GetQueue()[0], q1 = tape->GetQueue()[1];
    for (int id : {q0, q1})
    {
        EXPECT_EQ(play.Patch(id)->GetState(), PATCH_QUEUED);
        EXPECT_EQ(play.Patch(id)->GetParent(), nullptr);
    }

    // With a queue, every slot stays: the earlier ones move down and the
    // first takes the most recently queued patch.
    const QOR::Vector table[3] = {{-400, 150, 0}, {-230, 150, 0}, {-60, 150, 0}};
    play.TakeAndDrop(2, table[0]);
    EXPECT_EQ(Slots(tape), (std::vector<int>{q1, s[0], s[1], s[3], s[4]}));
    EXPECT_EQ(tape->GetQueue(), std::vector<int>{q0});
    EXPECT_EQ(play.Patch(q1)->GetState(), PATCH_IN_SLOT);
    EXPECT_EQ(play.Patch(q1)->GetColor().a, 255);
    play.TakeAndDrop(2, table[1]);
    EXPECT_EQ(Slots(tape), (std::vector<int>{q0, q1, s[0], s[3], s[4]}));
    EXPECT_TRUE(tape->GetQueue().empty());

    // With the queue empty the slots close up and the tape loses one.
    play.TakeAndDrop(2, table[2]);
    EXPECT_EQ(Slots(tape), (std::vector<int>{q0, q1, s[3], s[4]}));
    EXPECT_EQ(tape->GetSlotObject(0)->GetSize().y, float(int(620 / 4)));
    EXPECT_FALSE(tape->GetSlotObject(4)->IsClickable());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(play.Patch(tape->GetSlotPatch(i))->GetParent(), tape->GetSlotObject(i)) << i;

    // Over a tape that is not full: one more slot, and the slot under the mouse.
    const int putBefore = play.PlayCount("patch_tape_put_4");
    const POINT overSlot1 = play.SlotPoint(1);
    play.DragTo(play.Game().CentreOf(play.Patch(s[0])->GetImage()), overSlot1);
    play.Settle();
    EXPECT_EQ(Slots(tape), (std::vector<int>{q0, s[0], q1, s[3], s[4]}));
    EXPECT_EQ(play.Patch(s[0])->GetState(), PATCH_IN_SLOT);
    EXPECT_EQ(play.PlayCount("patch_tape_put_4"), putBefore + 1);
    EXPECT_EQ(play.Scene()->GetWrongPatches(), (std::vector<int>{s[2], s[1]}));

    // Over the last slot of a full tape: the first patch goes to the queue
    // and is the next to come back.
    play.DragTo(play.Game().CentreOf(play.Patch(s[1])->GetImage()), play.SlotPoint(4));
    play.Settle();
    EXPECT_EQ(Slots(tape), (std::vector<int>{s[0], q1, s[3], s[4], s[1]}));
    EXPECT_EQ(tape->GetQueue(), std::vector<int>{q0});
    EXPECT_EQ(play.Patch(q0)->GetState(), PATCH_QUEUED);
    EXPECT_EQ(play.Patch(q0)->GetColor().a, 0);
    EXPECT_EQ(play.Patch(q0)->GetParent(), nullptr);
    play.TakeAndDrop(0, table[0]);
    EXPECT_EQ(tape->GetSlotPatch(0), q0);
}

TEST(Tape, SlotCountsTheTableCannotHoldAreClampedWithADiagnostic)
{
    for (const auto& [setting, slots] : {std::pair<const char*, int>{"7", 5}, {"0", 1}})
    {
        int max = -1, used = -1;
        const std::string printed = qortest::Printed(
            [&]
            {
                PlayDriver play({SevenPatches()}, {{"tape_max_slots", "int", setting}});
                play.Load(4);
                max = play.Tape()->GetMaxSlots();
                used = play.Tape()->GetUsedSlots();
            });
        EXPECT_EQ(max, slots) << setting;
        EXPECT_EQ(used, slots) << setting;
        EXPECT_NE(printed.find("tape_max_slots " + std::string(setting) + " is outside"), std::string::npos);
    }
}
} // namespace

// Confirmation boxes answer their owner at the click, before they close, and
// close themselves; message boxes answer only through "ok"; the credits close.
#include "QOR/gui/CLabelObject.h"
#include "common/CConfirmWindow.h"
#include "common/CCreditsWindow.h"
#include "support/Printed.h"
#include "support/ProbeScene.h"

#include <gtest/gtest.h>

namespace
{
using game::CConfirmWindow;
using qortest::GameHarness;
using qortest::ProbeScene;

// The answers among what the owner received (a modal box also reports the
// presses it stops as its own).
int Answers(const ProbeScene* owner)
{
    int n = 0;
    // The comparison adds 0 or 1, so an event that matched both conditions would still count once.
    // Both kinds of answer are counted, the confirmation and the "no".
    for (const qortest::RecordedEvent& e : owner->events)
        n += e.type == QOR::EVENT_CONFIRM || e.name == "no_confirm";
    return n;
}

// Opens a box the way its owners do: Init builds the layout, SetContent fits it to the mode, and
// only then is it shown and added. The pointer is good only until the box has closed, because the
// box then removes itself from the owner.
CConfirmWindow* OpenBox(GameHarness& game, ProbeScene* owner, int mode)
{
    auto* box = new CConfirmWindow("ExitConfirm");
    box->Init();
    box->SetContent(mode, L"Title", L"Text");
    box->Show();
    owner->AddChild(box);
    game.StepFor(300); // past the opening animation
    return box;
}

TEST(CConfirmWindow, AnswersReachTheOwnerBeforeTheBoxCloses)
{
    // One button to click and the event the owner must receive for it.
    struct Case
    {
        int mode;
        const char* click;
        int type;
        const char* name;
    };
    // "yes" and "ok" are told apart from "no" by the event's type and keep the default name "Base
    // Event". "no" arrives as a named event, so its name carries the answer.
    const Case cases[] = {
        {CConfirmWindow::MODE_QUESTION, "yes", QOR::EVENT_CONFIRM, "Base Event"},
        {CConfirmWindow::MODE_QUESTION, "no", QOR::EVENT_NAMED, "no_confirm"},
        {CConfirmWindow::MODE_MESSAGE, "ok", QOR::EVENT_CONFIRM, "Base Event"},
    };
    // All cases share one game, so the events are cleared at the start of each, and each box must
    // be gone at the end, since the next one has the same name.
    GameHarness game;
    game.Start();
    ProbeScene* owner = qortest::OpenProbeScene(game);
    ASSERT_NE(owner, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.click);
        owner->events.clear();
        OpenBox(game, owner, c.mode);
        ASSERT_TRUE(game.ClickObject("ExitConfirm/" + std::string(c.click)));
        // Exactly one event, and a hard stop otherwise, because the checks below read the first
        // element.
        ASSERT_EQ(owner->events.size(), 1u);
        EXPECT_EQ(owner->events[0].type, c.type);
        EXPECT_EQ(owner->events[0].name, c.name);
        EXPECT_EQ(owner->events[0].sender, "ExitConfirm");
        // The state was recorded when the event arrived. Still being shown at that moment proves
        // that the answer came before the closing began.
        EXPECT_EQ(owner->events[0].senderState, QOR::CWindowObject::STATE_SHOWN);
        // A second click during the closing animation is no second answer.
        game.ClickObject("ExitConfirm/" + std::string(c.click));
        EXPECT_EQ(owner->events.size(), 1u);
        // The closing animation needs this time, and the box leaves its owner only after it.
        game.StepFor(300);
        EXPECT_EQ(owner->GetChild("ExitConfirm"), nullptr);
    }
}

TEST(CConfirmWindow, EachModePutsTheOtherButtonsOutOfReach)
{
    GameHarness game;
    game.Start();
    ProbeScene* owner = qortest::OpenProbeScene(game);
    ASSERT_NE(owner, nullptr);

    // A question: "ok" sits between "yes" and "no" in the layout.
    CConfirmWindow* question = OpenBox(game, owner, CConfirmWindow::MODE_QUESTION);
    QOR::CBaseObject* ok = question->GetChild("ok");
    ASSERT_NE(ok, nullptr);
    // Hidden and disabled are checked separately, since the button keeps its place and could
    // otherwise still take a click there.
    EXPECT_FALSE(ok->IsVisible());
    EXPECT_TRUE(ok->IsDisabled());
    // This is the place of "ok", between "yes" at -110 and "no" at 110, so the click hits neither
    // of them.
    game.ClickAt(game.ToWindow(QOR::Vector(0.0f, 112.0f)));
    // Answers is used instead of the plain number of events, because the modal box reports the
    // stopped press as an event too.
    EXPECT_EQ(Answers(owner), 0);
    // The question has to be gone before the message opens, or two boxes with one name would be on
    // the scene.
    question->Hide();
    game.StepFor(300);

    // A message: clicks where "yes" and "no" were do nothing.
    CConfirmWindow* message = OpenBox(game, owner, CConfirmWindow::MODE_MESSAGE);
    for (const char* name : {"yes", "no"})
    {
        QOR::CBaseObject* button = message->GetChild(name);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->IsVisible());
        // In a message the two buttons are moved far outside the screen, which reaches only to
        // -512 and -384.
        EXPECT_EQ(button->GetPosition(), QOR::Vector(-1000.0f, -1000.0f, 0.0f));
    }
    game.ClickAt(game.ToWindow(QOR::Vector(-110.0f, 112.0f)));
    game.ClickAt(game.ToWindow(QOR::Vector(110.0f, 112.0f)));
    EXPECT_EQ(Answers(owner), 0);
    EXPECT_EQ(message->GetState(), QOR::CWindowObject::STATE_SHOWN);
}

// A layout without "background" whose root has an "id": the box keeps its own
// name, its own texts and every button, and "close" counts as "no".
TEST(CConfirmWindow, LayoutWithoutBackgroundKeepsItsTextsAndTheBoxItsName)
{
    GameHarness game;
    // The resource takes the place of the real layout and must be written before Start.
    game.WriteResource("xml/screens/common/window_confirm.xml",
                       "<object type=\"window\" id=\"renamed\" modal=\"true\">"
                       "<object type=\"label\" id=\"title\" font=\"arial_24\" text=\"Own\" y=\"-100\"/>"
                       "<object type=\"button\" id=\"yes\" texture=\"btn_small\" x=\"-150\"/>"
                       "<object type=\"button\" id=\"ok\" texture=\"btn_small\"/>"
                       "<object type=\"button\" id=\"close\" texture=\"btn_small\" x=\"150\"/>"
                       "</object>");
    game.Start();
    ProbeScene* owner = qortest::OpenProbeScene(game);
    ASSERT_NE(owner, nullptr);
    CConfirmWindow* box = OpenBox(game, owner, CConfirmWindow::MODE_QUESTION);
    EXPECT_EQ(box->GetName(), "ExitConfirm");
    auto* title = dynamic_cast<QOR::CLabelObject*>(box->GetChild("title"));
    ASSERT_NE(title, nullptr);
    // OpenBox passed L"Title", yet the label still shows the text of the layout: without
    // "background", SetContent leaves the texts alone.
    EXPECT_EQ(title->GetText(), L"Own");
    // For the same reason "ok" stays visible, although the mode is a question.
    EXPECT_TRUE(box->GetChild("ok")->IsVisible());
    ASSERT_TRUE(game.ClickObject("ExitConfirm/close"));
    ASSERT_EQ(owner->events.size(), 1u);
    EXPECT_EQ(owner->events[0].name, "no_confirm");
}

TEST(CConfirmWindow, OpeningAndClosingSoundsPlayOnlyWhenTheListHasThem)
{
    {
        GameHarness game;
        game.Start();
        ProbeScene* owner = qortest::OpenProbeScene(game);
        ASSERT_NE(owner, nullptr);
        auto* box = new CConfirmWindow("ExitConfirm");
        box->Init();
        // The counts are taken after Init and before Show, so only the increase counts, whatever
        // was played earlier.
        const int shown = game.PlayCount("window_show");
        const int hidden = game.PlayCount("window_hide");
        box->Show();
        owner->AddChild(box);
        // No frame has been stepped since Show, so the sound has to start with the call itself and
        // not with the animation.
        EXPECT_EQ(game.PlayCount("window_show"), shown + 1);
        game.StepFor(300);
        box->Hide();
        EXPECT_EQ(game.PlayCount("window_hide"), hidden + 1);
    }
    {
        GameHarness game;
        // An empty list leaves the game without any sound, so neither window sound can be found.
        game.WriteResource("xml/sounds.xml", "<sounds/>");
        game.Start();
        ProbeScene* owner = qortest::OpenProbeScene(game);
        ASSERT_NE(owner, nullptr);
        // The capture covers the box's whole life, from Init to the end of its closing. A
        // complaint about either sound would contain "window_".
        std::string printed = qortest::Printed(
            [&]
            {
                auto* box = new CConfirmWindow("ExitConfirm");
                box->Init();
                box->Show();
                owner->AddChild(box);
                game.StepFor(300);
                box->Hide();
                game.StepFor(300);
            });
        EXPECT_EQ(printed.find("window_"), std::string::npos) << printed;
    }
}

TEST(CCreditsWindow, CloseRemovesOnlyTheCredits)
{
    GameHarness game;
    game.Start();
    ProbeScene* owner = qortest::OpenProbeScene(game);
    ASSERT_NE(owner, nullptr);
    auto* credits = new game::CCreditsWindow("creditsWindow");
    credits->Init();
    owner->AddChild(credits);
    // Here the window is added first and shown afterwards, the reverse of OpenBox.
    credits->Show();
    game.StepFor(300);
    ASSERT_TRUE(game.ClickObject("creditsWindow/close"));
    game.StepFor(300);
    EXPECT_EQ(owner->GetChild("creditsWindow"), nullptr);
    // The credits may remove themselves but must not take the owner down with them.
    EXPECT_FALSE(owner->IsDead());
}
} // namespace

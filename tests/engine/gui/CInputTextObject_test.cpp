/*
 * Types into a text box and checks its text, caret, focus and the events its parent receives. Box
 * builds the font, the layout and the parent probe. Typed characters travel through the engine's
 * shared typed text, which has to be filled before the key handler runs, and mouse position, key
 * states and time step are likewise set on the engine. For that reason Box resets them when it
 * goes, and most cases build a fresh one. Most tests focus the box first, as it ignores typing
 * until then.
 */
#include "GuiProbe.h"
#include "SpriteWorld.h"

#include "QOR/gui/CInputTextObject.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/text/CFontManager.h"
#include "support/DetachedEngine.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

#include <string>

using namespace QOR;
using qortest::Printed;
using qortest::Probe;
using qortest::SpriteWorld;

namespace
{
// Just the advance differs between characters, as it alone decides where the caret is placed.
std::string Char(int id, int advance)
{
    return "<char id=\"" + std::to_string(id) + "\" width=\"4\" height=\"10\" xadvance=\"" +
           std::to_string(advance) + "\"/>";
}

// "A" advances 10 + 1, "b" 8 + 1, the caret "|" 3 + 1; blanks 8.
const char* kLayout = R"(<s><object type="input_text" id="name" x="0" y="0">
    <object type="base" id="bg" width="200" height="40" hot_spot="HS_MID">
        <object type="label" id="input_label" font="input" text="Ab" x="-90" y="0" hot_spot="HS_ML"/>
        <object type="label" id="cursor_label" font="input" text="|" x="0" y="0" hot_spot="HS_ML"/>
    </object>
</object></s>)";

struct Box
{
    // Declared before root, so it is destroyed after it and outlives the labels that use its
    // pictures and font.
    SpriteWorld world;
    Probe* parent = nullptr;
    Probe root{"root"};
    CInputTextObject* box = nullptr;

    explicit Box(const std::string& layout = kLayout)
    {
        Fonts();
        Load(layout);
    }
    // Sets up the fonts without a layout, so that a test can call Load itself and capture what it
    // prints.
    explicit Box(std::nullptr_t) { Fonts(); }
    void Fonts()
    {
        world.tree.Loose("fonts/input.xml",
                         "<font><info size=\"20\"/><common lineHeight=\"20\" scaleW=\"64\" "
                         "scaleH=\"64\"/><chars>" +
                             Char('A', 10) + Char('b', 8) + Char('|', 3) + "</chars></font>");
        world.tree.Loose("xml/fonts.xml", "<fonts><font name=\"input\" descPath=\"fonts/input.xml\" "
                                          "texturePath=\"fonts/input_0.png\"/></fonts>");
        // The manager reads the font list through this cache, so the cache must be set before
        // LoadFonts.
        GetEngineFontManager()->SetResourceManager(&world.tree.cache);
        GetEngineFontManager()->LoadFonts("xml/fonts.xml");
        world.Png("fonts/input_0.png", 8, 8, 255, 255, 255);
    }
    void Load(const std::string& layout)
    {
        // The box is loaded into a probe of its own, which records the events the box sends up.
        parent = new Probe("owner");
        root.AddChild(parent);
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(layout.c_str()));
        parent->LoadFromXml(doc.first_child().first_child(), parent);
        box = dynamic_cast<CInputTextObject*>(parent->GetChild("name"));
        // The typed text is shared by the whole engine, so anything left in it would count as
        // input to this box.
        GetEngineTypedText()->clear();
    }
    ~Box()
    {
        // The font manager outlives this object and must not keep a pointer to the cache, which is
        // destroyed with the world.
        GetEngineFontManager()->SetResourceManager(nullptr);
        GetEngineTypedText()->clear();
        qortest::SetDetachedKeyState(17, 0);
        qortest::SetDetachedKeyState(18, 0);
        qortest::SetDetachedMousePosition(Vector());
        qortest::SetDetachedTimeStep(0.0);
    }
    // A key press as the window procedure leaves it: the typed text set, then the key walk.
    int Type(const std::wstring& typed, int key = 65)
    {
        *GetEngineTypedText() = typed;
        // The handler gets the key code alone and takes the character from the typed text set
        // above. It returns 2 for an accepted character and 0 for a refused one or an editing key.
        return box->OnKeyDown(key);
    }
    int Key(int key) { return Type(L"", key); }
    void Focus()
    {
        // The background is 200 by 40 around its middle, so (0, 0) is inside it. The release is
        // what gives the focus.
        qortest::SetDetachedMousePosition(Vector(0, 0, 0));
        box->OnMouseUp(0);
    }
    int TextEvents() const
    {
        int n = 0;
        // Other events and other senders are left out, so a test can count text changes even when
        // key or mouse events arrive too.
        for (const Probe::Received& r : parent->received)
            n += r.type == EVENT_TEXT_CHANGED && r.sender == "name";
        return n;
    }
};
} // namespace

TEST(CInputTextObject, BindsItsChildrenAndStartsWithTheLayoutText)
{
    Box b;
    ASSERT_NE(b.box, nullptr);
    ASSERT_NE(b.box->GetInputLabel(), nullptr);
    ASSERT_NE(b.box->GetCursorLabel(), nullptr);
    EXPECT_EQ(b.box->GetText(), L"Ab");
    // The caret starts behind the last character of the layout's text, and loading that text sends
    // no change event.
    EXPECT_EQ(b.box->GetCaret(), 2);
    EXPECT_FALSE(b.box->IsFocused());
    EXPECT_EQ(b.box->GetMaxLength(), 10);
    EXPECT_EQ(b.TextEvents(), 0);
}

TEST(CInputTextObject, MissingChildrenAreReportedAndTheBoxStillWorks)
{
    // Without bg there is one message and the labels are not reported. With bg but no labels there
    // is one message for each label.
    const struct
    {
        const char* layout;
        const char* printed;
    } cases[] = {
        {R"(<s><object type="input_text" id="name"/></s>)", "Info: Input text name has no child bg!\n"},
        {R"(<s><object type="input_text" id="name"><object type="base" id="bg" width="10" height="10"/></object></s>)",
         "Info: Input text name has no label input_label!\nInfo: Input text name has no label "
         "cursor_label!\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.layout);
        auto b = std::make_unique<Box>(nullptr);
        std::string printed = Printed([&] { b->Load(c.layout); });
        EXPECT_EQ(printed, c.printed);
        ASSERT_NE(b->box, nullptr);
        // Focus is set directly, since the first layout has no background to click on.
        b->box->SetFocused(true);
        EXPECT_EQ(b->Type(L"x"), 2);
        EXPECT_EQ(b->Key(8), 0);
        // These calls would move, blink or refill labels that don't exist here, and must get by
        // without them.
        b->box->OnMouseUp(0);
        b->box->Update();
        b->box->RevertText();
        EXPECT_EQ(b->box->GetText(), L"");
    }
}

TEST(CInputTextObject, ClickInsideFocusesAndShowsTheCaretClickOutsideHidesIt)
{
    Box b;
    CLabelObject* cursor = b.box->GetCursorLabel();
    b.Focus();
    EXPECT_TRUE(b.box->IsFocused());
    EXPECT_TRUE(cursor->IsVisible());
    // Caret x = run of "Ab" (11 + 9) + the label's x (-90) - half the caret's run (4 / 2).
    EXPECT_EQ(cursor->GetPosition(), Vector(20 - 90 - 2, 0, 0));

    // The background ends at x = 100, so 150 is outside it.
    qortest::SetDetachedMousePosition(Vector(150, 0, 0));
    EXPECT_EQ(b.box->OnMouseUp(0), 0);
    EXPECT_FALSE(b.box->IsFocused());
    EXPECT_FALSE(cursor->IsVisible());
    *GetEngineTypedText() = L"c";
    // Without focus the key is not refused with an error but returns 0, and the text stays as it
    // was.
    EXPECT_EQ(b.box->OnKeyDown(67), 0);
    EXPECT_EQ(b.box->GetText(), L"Ab");
}

TEST(CInputTextObject, AllowedAndRefusedCharacters)
{
    // The character decides, not the key code: key 186 types an accepted Cyrillic letter, while
    // key 65 with a null character or with two characters at once is refused. A space and a hyphen
    // are refused as well.
    const struct
    {
        std::wstring typed;
        int key;
        bool accepted;
    } cases[] = {
        {L"a", 65, true},        {L"Z", 90, true},
        {L"7", 55, true},        {L"\u0436", 186, true}, // zh
        {L"\u0416", 186, true},  {L"\u0456", 83, true},
        {L"\u0457", 221, true},  {L"\u0404", 222, true},
        {L" ", 32, false},       {L"-", 189, false},
        {L"\u00E9", 50, false},                           // e acute
        {L"\u0451", 192, false}, {L"\u0401", 192, false}, // yo
        {L"", 16, false},        {std::wstring(1, L'\0'), 65, false},
        {L"ab", 65, false},
    };
    for (const auto& c : cases)
    {
        // An empty text is shown as -1, to tell it apart from the case with a null character,
        // which shows as 0.
        SCOPED_TRACE(int(c.typed.empty() ? -1 : c.typed[0]));
        Box b;
        b.Focus();
        EXPECT_EQ(b.Type(c.typed, c.key), c.accepted ? 2 : 0);
        EXPECT_EQ(b.box->GetText(), c.accepted ? L"Ab" + c.typed : L"Ab");
        EXPECT_EQ(b.box->GetCaret(), c.accepted ? 3 : 2);
        EXPECT_EQ(b.TextEvents(), c.accepted ? 1 : 0);
        // The text is used up even when it was refused, so it can't turn up again with the next
        // key.
        EXPECT_TRUE(GetEngineTypedText()->empty());
    }
    for (int modifier : {17, 18})
    {
        Box b;
        b.Focus();
        // With this key held down, a letter that is otherwise accepted must not be typed.
        qortest::SetDetachedKeyState(modifier, 1);
        EXPECT_EQ(b.Type(L"a"), 0) << modifier;
        EXPECT_EQ(b.box->GetText(), L"Ab");
    }
}

TEST(CInputTextObject, MaximumLength)
{
    // The two lengths lie on either side of the limit of 10: 9 characters take one more, and 10
    // take none.
    for (int length : {9, 10})
    {
        Box b;
        b.Focus();
        std::wstring text(std::size_t(length), L'a');
        b.box->SetText(text);
        // Puts the caret at the end, so the new character would go behind the existing ones.
        b.box->SetCaret(length);
        EXPECT_EQ(b.Type(L"z"), length < 10 ? 2 : 0) << length;
        EXPECT_EQ(b.box->GetText().size(), std::size_t(std::min(length + 1, 10)));
    }
}

TEST(CInputTextObject, EditingKeys)
{
    // Backspace removes the character before the caret and moves it back: "abc" at 1 becomes "bc"
    // at 0. Delete removes the one after it and leaves the caret in place. Moving the caret, or
    // deleting at an edge where nothing is left, sends no change event.
    const struct
    {
        const char* what;
        std::wstring text;
        int caret;
        int key;
        std::wstring after;
        int caretAfter;
        int events;
    } cases[] = {
        {"backspace at the end", L"abc", 3, 8, L"ab", 2, 1},
        {"backspace deletes before the caret", L"abc", 1, 8, L"bc", 0, 1},
        {"backspace at the start", L"abc", 0, 8, L"abc", 0, 0},
        {"backspace on empty", L"", 0, 8, L"", 0, 0},
        {"delete at the caret", L"abc", 1, 46, L"ac", 1, 1},
        {"delete at the end", L"abc", 3, 46, L"abc", 3, 0},
        {"left", L"abc", 2, 37, L"abc", 1, 0},
        {"left at the start", L"abc", 0, 37, L"abc", 0, 0},
        {"right", L"abc", 1, 39, L"abc", 2, 0},
        {"right at the end", L"abc", 3, 39, L"abc", 3, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Box b;
        b.Focus();
        b.box->SetText(c.text);
        b.box->SetCaret(c.caret);
        // Drops what the set-up above may have sent, so the count covers the tested key alone.
        b.parent->received.clear();
        EXPECT_EQ(b.Key(c.key), 0);
        EXPECT_EQ(b.box->GetText(), c.after);
        EXPECT_EQ(b.box->GetCaret(), c.caretAfter);
        EXPECT_EQ(b.TextEvents(), c.events);
    }
    // Typing goes in at the caret.
    Box b;
    b.Focus();
    // Moves the caret from 2 to 1, so the "x" goes between "A" and "b" and the caret ends up
    // behind it.
    b.Key(37);
    EXPECT_EQ(b.Type(L"x"), 2);
    EXPECT_EQ(b.box->GetText(), L"Axb");
    EXPECT_EQ(b.box->GetCaret(), 2);
}

TEST(CInputTextObject, ChangeEventSeesTheNewTextAndAKeyHitReachesTheParent)
{
    Box b;
    std::wstring seen;
    // Reads the text while the event is being handled, which shows that the box stores the new
    // text before it reports the change.
    b.parent->onEvent = [&](Event e, CBaseObject* sender)
    {
        if (e.type == EVENT_TEXT_CHANGED)
            seen = static_cast<CInputTextObject*>(sender)->GetText();
    };
    b.Focus();
    *GetEngineTypedText() = L"c";
    // Goes through the parent and not straight to the box as Type does, so the key takes the path
    // it has in a window. The key event comes last, after the text change.
    b.parent->OnKeyDown(67);
    EXPECT_EQ(seen, L"Abc");
    ASSERT_FALSE(b.parent->received.empty());
    EXPECT_EQ(b.parent->received.back(), (Probe::Received{EVENT_KEY_DOWN, "Base Event", "name"}));

    b.Key(8);
    EXPECT_EQ(seen, L"Ab");
    EXPECT_EQ(b.box->GetInputLabel()->GetText(), L"Ab");
}

TEST(CInputTextObject, RevertRestoresTheLayoutText)
{
    Box b;
    b.Focus();
    // Makes the text "Abx", and the two moves below bring the caret to 1, so both text and caret
    // differ from what the revert must restore.
    b.Type(L"x");
    b.Key(37);
    b.Key(37);
    b.parent->received.clear();
    b.box->RevertText();
    EXPECT_EQ(b.box->GetText(), L"Ab");
    EXPECT_EQ(b.box->GetCaret(), 2);
    EXPECT_EQ(b.TextEvents(), 1);
    // The caret label has to move along with the caret: back to 20 - 90 - 2 = -72, behind "Ab".
    EXPECT_EQ(b.box->GetCursorLabel()->GetPosition().x, 20 - 90 - 2);
}

TEST(CInputTextObject, HiddenOrDisabledBoxTakesNoKeys)
{
    for (bool hide : {true, false})
    {
        Box b;
        // Focused first, so the keys are refused for being hidden or disabled and not for lack of
        // focus.
        b.Focus();
        if (hide)
            b.box->SetVisible(false);
        else
            b.box->SetDisabled(true);
        *GetEngineTypedText() = L"c";
        // 1 differs from the 0 of a box without focus: the key is not taken here at all, which is
        // why the typed text must stay in place.
        EXPECT_EQ(b.box->OnKeyDown(67), 1);
        EXPECT_EQ(b.box->OnKeyDown(8), 1);
        EXPECT_EQ(b.box->GetText(), L"Ab");
        // Left for whatever else takes the key.
        EXPECT_EQ(*GetEngineTypedText(), L"c");
    }
}

TEST(CInputTextObject, CaretBlinks)
{
    // 690 steps of 0.001 s make 0.69 s and stay below the 0.7 s, while 710 make 0.71 s and pass
    // it. The distance of 10 steps on both sides leaves room for rounding in the sum.
    const struct
    {
        const char* what;
        double step;
        int steps;
        bool shown; // after a key restarted the blink (shown, 0.7 s left)
    } cases[] = {
        {"one huge step", 5.0, 1, false},
        {"many tiny steps short of the blink", 0.001, 690, true},
        {"many tiny steps past it", 0.001, 710, false},
        {"zero steps", 0.0, 100, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Box b;
        b.Focus();
        // Moving the caret restarts the blink, so the cases count from a known moment with the
        // caret shown.
        b.Key(37);
        ASSERT_TRUE(b.box->IsCaretShown());
        qortest::SetDetachedTimeStep(c.step);
        for (int i = 0; i < c.steps; ++i)
            b.box->Update();
        EXPECT_EQ(b.box->IsCaretShown(), c.shown);
        // The box's own flag and the label on screen must agree after the updates.
        EXPECT_EQ(b.box->GetCursorLabel()->IsVisible(), c.shown);
    }
}

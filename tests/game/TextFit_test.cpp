// Every text a layout shows fits its box in both languages: a button's label
// inside the button, every label inside the screen and inside the window it
// belongs to.
#include "QOR/core/Matrix.h"
#include "QOR/gui/CButtonObject.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CLabelObject.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
// A bounding box that grows by points. Its edges start inverted, so the first point sets all four:
// after adding (10, 20), left and right are 10, top and bottom are 20. A box that got no point
// still has right below left, and that is what Empty tests. A single point is therefore not empty.
struct Box
{
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    bool Empty() const { return right < left; }
    void Add(const QOR::Vector& p)
    {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
};

// The upright box around the object in world coordinates. All four corners are transformed,
// because under a rotation or a mirrored scale the local top left corner need not be the leftmost
// or the topmost.
Box BoxOf(QOR::CBaseObject* object)
{
    QOR::Matrix m;
    m.SetTransform(QOR::Transform::GetWorldTransform(object->GetTransform()));
    const QOR::Vector s = object->GetSize();
    Box b;
    for (const QOR::Vector& corner :
         {QOR::Vector(0, 0), QOR::Vector(s.x, 0), QOR::Vector(0, s.y), QOR::Vector(s.x, s.y)})
        b.Add(m.Apply(corner));
    return b;
}

// Where the glyphs are drawn.
Box InkOf(QOR::CLabelObject* label)
{
    Box ink;
    for (QOR::CBaseObject* glyph : label->GetContainer()->GetChildren())
    {
        const Box b = BoxOf(glyph);
        // The glyph's box is already upright, so two opposite corners are enough to extend the
        // ink.
        ink.Add({b.left, b.top});
        ink.Add({b.right, b.bottom});
    }
    return ink;
}

// The casts drop the fractions, so a miss of less than one unit can print as equal edges.
std::string Print(const Box& b)
{
    return "(" + std::to_string(int(b.left)) + "," + std::to_string(int(b.top)) + ")-(" +
           std::to_string(int(b.right)) + "," + std::to_string(int(b.bottom)) + ")";
}

// Walks up to the topmost parent and puts each name in front, which gives the path from the root
// down, such as "/root/panel/title".
std::string PathOf(QOR::CBaseObject* o)
{
    std::string p;
    for (; o; o = o->GetParent())
        p = "/" + o->GetName() + p;
    return p;
}

// The margins shrink the outer box on both sides. With mx 10, an outer box from 0 to 100 accepts
// an inner one from 10 to 90. Touching the shrunken edge still counts as inside.
bool Inside(const Box& inner, const Box& outer, float mx, float my)
{
    return inner.left >= outer.left + mx && inner.right <= outer.right - mx && inner.top >= outer.top + my &&
           inner.bottom <= outer.bottom - my;
}

// Boxes that only share an edge count as apart, so labels set directly side by side do not
// overlap.
bool Apart(const Box& a, const Box& b)
{
    return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

bool HasArea(QOR::CBaseObject* o)
{
    return o->GetSize().x > 0 && o->GetSize().y > 0;
}

// The largest object of the layout, on the screen: the window's panel, or
// the screen for a full-screen layout.
void Frame(QOR::CBaseObject* o, Box& frame, float& area)
{
    // Labels are left out together with their glyphs, so a long text can never become the frame it
    // is measured against.
    if (dynamic_cast<QOR::CLabelObject*>(o))
        return;
    // The comparison is strict and parents are visited before children, so of two equal areas the
    // outer or earlier object stays the frame.
    if (HasArea(o) && o->GetSize().x * o->GetSize().y > area)
    {
        area = o->GetSize().x * o->GetSize().y;
        frame = BoxOf(o);
    }
    for (QOR::CBaseObject* child : o->GetChildren())
        Frame(child, frame, area);
}

void Labels(QOR::CBaseObject* o, std::vector<QOR::CLabelObject*>& out)
{
    if (auto* label = dynamic_cast<QOR::CLabelObject*>(o))
    {
        // A label without glyphs has no ink to measure and is left out. The glyphs are child
        // objects too, but the search does not go down into them.
        if (!InkOf(label).Empty())
            out.push_back(label);
        return;
    }
    for (QOR::CBaseObject* child : o->GetChildren())
        Labels(child, out);
}

// Finds the frame first, then takes each visible text and checks it against one box: its button,
// its nearest sized parent, or the frame. Last, it compares the text with its sibling labels.
void CheckLayout(QOR::CBaseObject* root)
{
    Box frame;
    float area = 0;
    Frame(root, frame, area);
    // The origin is the middle of the screen, so 1024 by 768 runs from -512 to 512 and from -384
    // to 384.
    const Box screen{-512, -384, 512, 384};
    // The part of the frame that is on the screen. A panel from -600 to 600 is cut to -512 to 512,
    // so text on its hidden rim does not pass.
    frame = Box{std::max(frame.left, screen.left), std::max(frame.top, screen.top),
                std::min(frame.right, screen.right), std::min(frame.bottom, screen.bottom)};
    std::vector<QOR::CLabelObject*> labels;
    Labels(root, labels);
    for (std::size_t i = 0; i < labels.size(); ++i)
    {
        QOR::CLabelObject* label = labels[i];
        const Box ink = InkOf(label);
        QOR::CBaseObject* box = label->GetParent();
        // Containers without a size only group things and give no limit, so the climb passes
        // through them to the first parent with an area, stopping at the root.
        while (box && box != root && !HasArea(box))
            box = box->GetParent();
        auto* button = dynamic_cast<QOR::CButtonObject*>(box);
        // Pages of a strip scrolled out of the window show later; a button
        // outside the largest panel (a tutorial's skip) is still checked.
        if (!button && Apart(ink, frame))
        {
            continue;
        }
        const std::string where = PathOf(label) + " " + Print(ink);
        if (button)
        {
            // Inside the stitch that runs round a button's padded body.
            const Box b = BoxOf(button);
            // The side margin grows with the shorter side of the button: a button of 200 by 60
            // keeps 5 + 0.09 * 60 = 10.4 free at the left and right. Above and below, 3 is enough.
            const float margin = 5.0f + 0.09f * std::min(b.right - b.left, b.bottom - b.top);
            EXPECT_TRUE(Inside(ink, b, margin, 3.0f)) << where << ": text wider than its button " << Print(b);
        }
        else if (box && box != root)
        {
            EXPECT_TRUE(Inside(ink, BoxOf(box), 0, 0)) << where << ": text outside its " << box->GetName();
        }
        else
        {
            EXPECT_TRUE(Inside(ink, frame, 0, 0)) << where << ": text outside the window or the screen";
        }
        // Starting at i + 1 compares each pair once and never a label with itself.
        for (std::size_t j = i + 1; j < labels.size(); ++j)
        {
            // Labels at one place are alternatives shown one at a time.
            const bool alternatives = labels[j]->GetPosition() == label->GetPosition();
            // Only labels with the same parent are compared.
            if (labels[j]->GetParent() == label->GetParent() && !alternatives)
            {
                EXPECT_TRUE(Apart(ink, InkOf(labels[j]))) << where << ": overlaps " << labels[j]->GetName();
            }
        }
    }
}
} // namespace

TEST(TextFit, EveryLayoutsTextsFitTheirBoxesInBothLanguages)
{
    for (const char* locale : {"en", "ru"})
    {
        SCOPED_TRACE(locale);
        // The locale is set before Start, so each language needs a harness of its own.
        qortest::GameHarness game;
        game.SetConfig("locale", "string", locale);
        game.Start();
        const fs::path data = qortest::GeneratedDataRoot();
        for (const auto& e : fs::recursive_directory_iterator(data / "xml/screens"))
        {
            if (e.path().extension() != ".xml")
                continue;
            // The layout is named relative to the data folder and with forward slashes on every
            // platform, as the other tests name theirs.
            const std::string layout = fs::relative(e.path(), data).generic_string();
            SCOPED_TRACE(layout);
            // The root is new for each layout and no frame is stepped, so the texts are measured
            // exactly where loading puts them.
            QOR::CContainerObject root("root");
            root.LoadFromFile(layout);
            CheckLayout(&root);
        }
    }
}

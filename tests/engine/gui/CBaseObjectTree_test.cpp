/*
 * Checks how a tree of GUI objects owns, orders, updates and lays out its children, using small
 * trees of Probe objects. Probes count updates, draws and deaths, and their onUpdate and onEvent
 * callbacks change the tree from inside a running walk. Such changes are held back: additions and
 * reorder requests take effect at a later Update, and destroyed objects are freed once the walk no
 * longer needs them. The tree owns its children, so a test that takes one out with RemoveChild
 * must delete it itself. The update walk starts at the last child, the reverse of the order that
 * Names returns.
 */
#include "GuiProbe.h"

#include "QOR/core/SinTable.h"
#include "QOR/gui/EngineAccess.h"
#include "support/DetachedEngine.h"

#include <gtest/gtest.h>

#include <memory>

using namespace QOR;
using qortest::MakeBox;
using qortest::Probe;

namespace
{
// Ids come back in list order, so one comparison checks both which children are present and how
// they are sorted.
std::vector<std::string> Names(const CBaseObject& o)
{
    std::vector<std::string> names;
    for (CBaseObject* c : o.GetChildren())
        names.push_back(c->GetId());
    return names;
}

// Returns what f prints to standard output, so a message can be compared word for word, newline
// included. The capture ends after f returns, so f must not throw.
std::string Captured(const std::function<void()>& f)
{
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

// Four children a, b, c, d; b's update runs the reaction.
struct Family
{
    // Declared before root, so the counter still exists while root and the probes under it are
    // destroyed and write to it.
    int deaths = 0;
    Probe root{"root"};
    Probe* a;
    Probe* b;
    Probe* c;
    Probe* d;
    // The order of the AddChild calls fixes the list as a, b, c, d, since the four start on equal
    // layers. An update walk therefore visits d, c, b, a, which leaves b with visited siblings on
    // one side and an unvisited one on the other.
    Family()
    {
        a = new Probe("a", &deaths);
        b = new Probe("b", &deaths);
        c = new Probe("c", &deaths);
        d = new Probe("d", &deaths);
        for (Probe* p : {a, b, c, d})
            root.AddChild(p);
    }
};
} // namespace

TEST(TreeTest, AddChildRefusesNullSelfAndAncestors)
{
    Probe root("root");
    Probe* mid = new Probe("mid");
    Probe* leaf = new Probe("leaf");
    root.AddChild(mid);
    mid->AddChild(leaf);

    EXPECT_EQ(Captured([&] { root.AddChild(nullptr); }), "Info: Child is NULL!\n");
    EXPECT_EQ(Captured([&] { root.AddChild(&root); }), "Info: You try to add object as his child! root\n");
    // Accepting this would close a loop root, mid, leaf, root, and a walk down the tree would
    // never end.
    std::string out = Captured([&] { leaf->AddChild(&root); });
    EXPECT_NE(out.find("ancestor"), std::string::npos);
    // The direct parent is refused just as a remoter ancestor is. The message is swallowed here;
    // the parent and child checks below show that nothing changed.
    Captured([&] { leaf->AddChild(mid); });
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(mid->GetParent(), &root);
    EXPECT_EQ(Names(*leaf), std::vector<std::string>{});

    // An object that already has a parent moves, with the message.
    Probe* other = new Probe("other");
    root.AddChild(other);
    EXPECT_EQ(Captured([&] { mid->AddChild(other); }),
              "Info: Object - other was already added to parent root!'\n");
    EXPECT_EQ(other->GetParent(), mid);
    // The move has to take the object out of the old parent's list too, or two parents would own
    // it.
    EXPECT_EQ(Names(root), std::vector<std::string>{"mid"});
}

TEST(TreeTest, ChildAddedDuringAWalkWaitsForTheNextUpdate)
{
    Family f;
    Probe* late = nullptr;
    // The reaction runs again in the second update, so the null check keeps it from adding a
    // second object.
    f.b->onUpdate = [&]
    {
        if (!late)
        {
            late = new Probe("late");
            f.root.AddChild(late);
        }
    };
    f.root.Update();
    ASSERT_NE(late, nullptr);
    // While pending, the object has no parent yet, but GetChild on the future parent already finds
    // it.
    EXPECT_EQ(late->GetParent(), nullptr);
    EXPECT_EQ(f.root.GetChild("late"), late);
    EXPECT_EQ(late->updates, 0);
    // A draw between the two updates does not let the pending child in.
    f.root.Draw();
    EXPECT_EQ(late->draws, 0);

    // The pending child joins before this walk starts, so it is updated in the same call: updates
    // goes from 0 to 1.
    f.root.Update();
    EXPECT_EQ(late->GetParent(), &f.root);
    EXPECT_EQ(late->updates, 1);
}

// Each case changes the child list from inside b's update, when d and c have been visited and a
// has not. The first update records who was visited; the second lets delayed work finish before
// the final order and the deaths are compared.
TEST(TreeTest, ChangesToSiblingsDuringAnUpdateNeitherSkipNorRepeatAndFreeNothingInUse)
{
    struct Case
    {
        const char* what;
        std::function<void(Family&)> reaction; // run by b's update
        std::vector<std::string> visited;      // the walk runs from d down to a
        std::vector<std::string> childrenAfter;
        int deathsAfter;
    };
    const std::vector<Case> cases = {
        {"remove a sibling not yet asked",
         [](Family& f) { f.root.RemoveChild(f.a); },
         {"d", "c", "b"},
         {"b", "c", "d"},
         0},
        {"remove a sibling already asked",
         [](Family& f) { f.root.RemoveChild(f.d); },
         {"d", "c", "b", "a"},
         {"a", "b", "c"},
         0},
        {"remove itself",
         [](Family& f) { f.root.RemoveChild(f.b); },
         {"d", "c", "b", "a"},
         {"a", "c", "d"},
         0},
        {"destroy siblings",
         [](Family& f)
         {
             // One sibling still ahead of the walk and one behind it. The dead a is not visited,
             // and both are gone by the end of the second update, which gives 2 deaths.
             f.a->Destroy();
             f.c->Destroy();
         },
         {"d", "c", "b"},
         {"b", "d"},
         2},
        {"remove every child", [](Family& f) { f.root.RemoveAllChilds(); }, {"d", "c", "b"}, {}, 4},
        {"re-sort by layer",
         [](Family& f)
         {
             // The layers become a 0, b 5, c 0, d 3, so the sorted list is a, c, d, b. The walk
             // under way must still reach a exactly once, although b has moved to the end.
             f.b->SetLayer(5);
             f.d->SetLayer(3);
         },
         {"d", "c", "b", "a"},
         {"a", "c", "d", "b"},
         0},
        {"reorder",
         [](Family& f)
         {
             // Both requests are made during the walk and wait for the next update. With equal
             // layers, sending d back leaves it after b and c, and raising a puts it last: b, c,
             // d, a.
             f.root.MoveChildToBack(f.d);
             f.a->BringForward();
         },
         {"d", "c", "b", "a"},
         {"b", "c", "d", "a"},
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Family f;
        std::vector<std::string> visited;
        bool done = false;
        for (Probe* p : {f.a, f.b, f.c, f.d})
            p->onUpdate = [&visited, &done, &f, &c, p]
            {
                // The second update calls the same callbacks. Without this check it would add to
                // visited and run the reaction again.
                if (done)
                    return;
                visited.push_back(p->GetId());
                if (p == f.b)
                    c.reaction(f);
            };
        // Declared after f, so the probes it holds are deleted while f.deaths still exists. That
        // also happens after the deaths check, so deleting them does not disturb the count.
        std::vector<std::unique_ptr<CBaseObject>> given; // what RemoveChild handed back
        f.root.Update();
        done = true;
        EXPECT_EQ(visited, c.visited);
        // In cases with deaths the pointers in f may dangle, so they are read just when none is
        // expected. A probe without a parent is then one that RemoveChild gave back.
        if (c.deathsAfter == 0)
            for (Probe* p : {f.a, f.b, f.c, f.d})
                if (!p->GetParent())
                    given.emplace_back(p);
        f.root.Update(); // applies queued reorders
        EXPECT_EQ(Names(f.root), c.childrenAfter);
        EXPECT_EQ(f.deaths, c.deathsAfter);
    }
}

// Covers two ways to lose an object in an input walk. Destroy marks it dead and the parent's next
// Update frees it, while RemoveAllChilds frees the children as soon as the input walk is over.
TEST(TreeTest, ObjectsDestroyedInsideEventHandlersAreDeletedAfterTheWalk)
{
    qortest::DetachedEngine detached;
    InitSinTable();
    int deaths = 0;
    Probe root("root");
    Probe* panel = new Probe("panel", &deaths);
    Probe* button = MakeBox("button", 0, 0, 100, 100, &deaths);
    panel->AddChild(button);
    root.AddChild(panel);
    qortest::SetDetachedMousePosition(Vector(0, 0, 0));
    // The move lets the tree notice the object under the pointer before the press or release is
    // sent.
    root.OnMouseMove();

    // The button removes its whole parent from inside its own click.
    button->onEvent = [&](Event e, CBaseObject*)
    {
        if (e.type == EVENT_CLICK)
            panel->Destroy();
    };
    // No press comes before this release, and the probe still gets EVENT_CLICK. Its handler kills
    // the panel, whose child is the very button now running, so nothing may be freed yet.
    root.OnMouseUp(0);
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(panel->IsDead());
    EXPECT_EQ(root.OnMouseDown(0), 0); // a dead object takes no more input
    root.Update();
    // Freeing the panel frees its button too, which makes 2.
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(root.GetChildren().empty());

    // A parent emptying itself from a child's handler frees the child only after the walk.
    Probe* list = new Probe("list");
    // The item reports its death and the list does not, so the count rises from 2 to 3 when the
    // item goes.
    Probe* item = MakeBox("item", 0, 0, 100, 100, &deaths);
    list->AddChild(item);
    root.AddChild(list);
    root.OnMouseMove();
    item->onEvent = [&](Event e, CBaseObject*)
    {
        if (e.type == EVENT_MOUSE_DOWN)
        {
            list->RemoveAllChilds();
            EXPECT_EQ(deaths, 2); // still standing in the walk
        }
    };
    root.OnMouseDown(0);
    // The item is already gone when OnMouseDown returns; no Update is needed in between.
    EXPECT_EQ(deaths, 3);
    EXPECT_TRUE(list->GetChildren().empty());
}

// An object without a parent has nobody whose update would free it. If it is destroyed inside its
// own walk it waits for DeleteDestroyedOrphans; outside a walk Destroy deletes it at once, as
// alone shows.
TEST(TreeTest, ParentlessObjectDestroyedInsideItsOwnWalkIsDeletedAfterIt)
{
    int deaths = 0;
    Probe* top = new Probe("top", &deaths);
    Probe* child = new Probe("child", &deaths);
    top->AddChild(child);
    child->onUpdate = [&]
    {
        top->Destroy();
        EXPECT_EQ(deaths, 0);
    };
    top->Update();
    EXPECT_EQ(deaths, 0);
    CBaseObject::DeleteDestroyedOrphans();
    EXPECT_EQ(deaths, 2);

    Probe* alone = new Probe("alone", &deaths);
    alone->Destroy();
    EXPECT_EQ(deaths, 3);
}

// An invisible parent returns WALK_INACTIVE and does not free its dead children. The child must
// therefore be expected to linger, still allocated, until an update finds the parent visible.
TEST(TreeTest, DestroyedChildStaysUnderAnInvisibleParentUntilItShows)
{
    int deaths = 0;
    Probe root("root");
    Probe* child = new Probe("child", &deaths);
    root.AddChild(child);
    root.SetVisible(false);
    child->Destroy();
    EXPECT_EQ(root.Update(), WALK_INACTIVE);
    EXPECT_EQ(deaths, 0);
    root.SetVisible(true);
    root.Update();
    EXPECT_EQ(deaths, 1);
}

TEST(TreeTest, PendingChildrenAreOwned)
{
    int deaths = 0;
    // Deleted with their parent.
    {
        auto parent = std::make_unique<Probe>("parent");
        Probe* trigger = new Probe("trigger");
        parent->AddChild(trigger);
        // One update runs this once, so a single object is left pending when parent goes out of
        // scope. Only that object counts its death, which gives 1.
        trigger->onUpdate = [&] { parent->AddChild(new Probe("pending", &deaths)); };
        parent->Update();
        ASSERT_EQ(parent->GetPendingChildren().size(), 1u);
    }
    EXPECT_EQ(deaths, 1);

    // Destroyed while pending: kept until the next update, then deleted.
    Probe parent("parent");
    Probe* trigger = new Probe("trigger");
    parent.AddChild(trigger);
    Probe* pending = nullptr;
    // Adds and destroys the object within one walk. The count stays at 1 after the first update
    // and becomes 2 in the second, where the object is freed instead of joining.
    trigger->onUpdate = [&]
    {
        if (pending)
            return;
        pending = new Probe("pending", &deaths);
        parent.AddChild(pending);
        pending->Destroy();
    };
    parent.Update();
    EXPECT_EQ(deaths, 1);
    parent.Update();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(parent.GetChild("pending"), nullptr);

    // Removed while pending: handed back, never added.
    Probe* given = nullptr;
    // Takes the object back before it has joined. The two updates that follow prove that no
    // leftover entry adds it later, and the test then owns it.
    trigger->onUpdate = [&]
    {
        if (given)
            return;
        given = new Probe("given", &deaths);
        parent.AddChild(given);
        parent.RemoveChild(given);
    };
    parent.Update();
    parent.Update();
    std::unique_ptr<Probe> owned(given);
    EXPECT_EQ(given->GetParent(), nullptr);
    EXPECT_EQ(parent.GetChild("given"), nullptr);
}

// Queued requests can outlive the objects they name. Here c is the object to be moved and d is the
// sibling named as the target; both are dead before the requests are applied, so a and b keep
// their places.
TEST(TreeTest, ReorderRequestsNamingDeletedObjectsAreDropped)
{
    Family f;
    f.b->onUpdate = [&]
    {
        f.root.MoveChildToFront(f.c);
        f.root.MoveChildBefore(f.a, f.d);
        f.c->Destroy();
        f.d->Destroy();
    };
    f.root.Update();
    // The callback uses c and d, which the coming update may already have freed, so it has to go
    // first.
    f.b->onUpdate = nullptr;
    f.root.Update();
    EXPECT_EQ(f.deaths, 2);
    EXPECT_EQ(Names(f.root), (std::vector<std::string>{"a", "b"}));

    // A parentless object keeps its request; the sibling it names is deleted meanwhile.
    Probe* loner = new Probe("loner");
    loner->AddChild(new Probe("x")); // a childless object never applies its queue
    Probe* gone = new Probe("gone");
    f.root.AddChild(gone);
    // With no parent to ask, loner keeps the request itself. Once gone is deleted the request has
    // no target, and loner simply stays where it joined, after a and b.
    loner->BringBefore(gone);
    delete gone;
    f.root.AddChild(loner);
    f.root.Update();
    EXPECT_EQ(Names(f.root), (std::vector<std::string>{"a", "b", "loner"}));
}

// The child added last is asked first. WALK_HIT from high ends the walk and is passed up, so low
// is not updated; WALK_INACTIVE lets the walk go on and does not become the parent's result.
TEST(TreeTest, UpdateResults)
{
    Probe root("root");
    EXPECT_EQ(root.Update(), WALK_NOT_HANDLED);
    Probe* low = new Probe("low");
    Probe* high = new Probe("high");
    root.AddChild(low);
    root.AddChild(high);
    high->updateResult = WALK_HIT;
    EXPECT_EQ(root.Update(), WALK_HIT);
    EXPECT_EQ(low->updates, 0);
    high->updateResult = WALK_INACTIVE;
    EXPECT_EQ(root.Update(), WALK_NOT_HANDLED);
    EXPECT_EQ(low->updates, 1);
}

// Without the flag the search stays among direct children and finds x. With it, the subtree of a
// is searched before the next sibling, so the deeper object wins. Ids are matched with regard to
// case.
TEST(TreeTest, GetChildSearchesDepthFirstThenPending)
{
    Probe root("root");
    Probe* a = new Probe("a");
    Probe* deep = new Probe("x");
    a->AddChild(deep);
    Probe* x = new Probe("x");
    root.AddChild(a);
    root.AddChild(x);
    EXPECT_EQ(root.GetChild("x"), x);
    EXPECT_EQ(root.GetChild("x", true), deep);
    EXPECT_EQ(root.GetChild("X", true), nullptr);
}

// Runs the requests in both sort modes outside a walk, so they act at once. Before and after point
// opposite ways in the two modes: by layer, before b gives a, b; in plain mode it gives b, a.
TEST(TreeTest, SortModesAndBringRequests)
{
    struct Case
    {
        const char* what;
        int mode;
        std::function<void(Probe&, Probe*, Probe*, Probe*)> act; // on children a, b, c
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {"layer: forward",
         SORT_BY_LAYER,
         [](Probe&, Probe* a, Probe*, Probe*) { a->BringForward(); },
         {"b", "c", "a"}},
        {"layer: backward keeps earlier zero layers below",
         SORT_BY_LAYER,
         [](Probe&, Probe*, Probe*, Probe* c) { c->BringBackward(); },
         {"a", "c", "b"}},
        {"layer: before ends below the sibling",
         SORT_BY_LAYER,
         [](Probe&, Probe* a, Probe* b, Probe*) { a->BringBefore(b); },
         {"a", "b", "c"}},
        {"layer: after ends above the sibling",
         SORT_BY_LAYER,
         [](Probe&, Probe* a, Probe*, Probe* c) { a->BringAfter(c); },
         {"b", "c", "a"}},
        {"plain: forward",
         SORT_PLAIN,
         [](Probe&, Probe* a, Probe*, Probe*) { a->BringForward(); },
         {"b", "c", "a"}},
        {"plain: backward",
         SORT_PLAIN,
         [](Probe&, Probe*, Probe*, Probe* c) { c->BringBackward(); },
         {"c", "a", "b"}},
        {"plain: before lands just above the sibling",
         SORT_PLAIN,
         [](Probe&, Probe* a, Probe* b, Probe*) { a->BringBefore(b); },
         {"b", "a", "c"}},
        {"plain: after lands just below the sibling",
         SORT_PLAIN,
         [](Probe&, Probe*, Probe*, Probe* c) { c->BringAfter(c->GetParent()->GetChild("a")); },
         {"c", "a", "b"}},
        {"plain: a stranger sibling loses nobody",
         SORT_PLAIN,
         [](Probe&, Probe* a, Probe*, Probe*)
         {
             // Never a child of root, so there is no position to move next to. The list must come
             // through whole, with a neither dropped nor doubled.
             Probe stranger("s");
             a->BringBefore(&stranger);
         },
         {"a", "b", "c"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Probe root("root");
        root.SetSortMode(c.mode);
        Probe* a = new Probe("a");
        Probe* b = new Probe("b");
        // Called d because c is the loop's case; its id is still "c", which the expected orders
        // use.
        Probe* d = new Probe("c");
        // Layers are set before joining and give a 0, b 1, c 1. Bringing a forward then has
        // something to climb over, and sending c back puts it level with a.
        if (c.mode == SORT_BY_LAYER)
        {
            b->SetLayer(1);
            d->SetLayer(1);
        }
        root.AddChild(a);
        root.AddChild(b);
        root.AddChild(d);
        c.act(root, a, b, d);
        EXPECT_EQ(Names(root), c.order);
    }
}

// BringForward goes one above the highest child layer, even when the object itself is the highest:
// 4 gives 5, then 5 gives 6. BringBackward returns to layer 0, below b's 4.
TEST(TreeTest, BringForwardTwiceRaisesTheLayerTwice)
{
    Probe root("root");
    Probe* a = new Probe("a");
    Probe* b = new Probe("b");
    b->SetLayer(4);
    root.AddChild(a);
    root.AddChild(b);
    a->BringForward();
    EXPECT_EQ(a->GetLayer(), 5);
    a->BringForward();
    EXPECT_EQ(a->GetLayer(), 6);
    EXPECT_EQ(root.GetHighestChildLayer(), 6);
    a->BringBackward();
    EXPECT_EQ(a->GetLayer(), 0);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"a", "b"}));
}

// Plain mode makes the move visible. By layer both children would be on 0, and late would stay
// after first even once its request was applied.
TEST(TreeTest, ParentlessRequestsWaitUntilTheObjectHasAParentAndAChild)
{
    Probe root("root");
    root.SetSortMode(SORT_PLAIN);
    root.AddChild(new Probe("first"));
    Probe* late = new Probe("late");
    late->BringBackward(); // queued: no parent yet
    root.AddChild(late);
    root.Update();
    EXPECT_EQ(Names(root), (std::vector<std::string>{"first", "late"})); // childless: kept
    late->AddChild(new Probe("kid"));
    root.Update(); // late asks its parent, which is walking and queues it
    root.Update();
    EXPECT_EQ(Names(root), (std::vector<std::string>{"late", "first"}));
}

// A child's shown colour is its own colour times the parent's shown colour, cut down to a whole
// number: 200 * 128 / 255 is 100.4 and gives 100. Alpha is always scaled; red, green and blue are
// scaled just when inheriting is on.
TEST(TreeTest, ColourFlowsDown)
{
    struct Case
    {
        const char* what;
        bool inherit;
        Color parent, childOwn, expectedChild;
    };
    // Sets the channels by name, so the cases do not depend on the order in which Color stores
    // them.
    auto argb = [](int a, int r, int g, int b)
    {
        Color c;
        c.a = uint8_t(a), c.r = uint8_t(r), c.g = uint8_t(g), c.b = uint8_t(b);
        return c;
    };
    const std::vector<Case> cases = {
        {"alpha always", false, argb(128, 10, 20, 30), argb(255, 255, 255, 255), argb(128, 255, 255, 255)},
        {"truncated product", false, argb(128, 0, 0, 0), argb(200, 1, 2, 3), argb(100, 1, 2, 3)},
        {"rgb with inherit", true, argb(255, 128, 0, 255), argb(255, 200, 200, 200), argb(255, 100, 0, 200)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Probe parent("p");
        Probe* child = new Probe("c");
        Probe* grandchild = new Probe("g");
        child->AddChild(grandchild);
        parent.AddChild(child);
        child->SetColor(c.childOwn, true);
        parent.SetInheritColor(c.inherit);
        EXPECT_EQ(child->GetInheritColor(), c.inherit);
        parent.SetColor(c.parent, true);
        EXPECT_EQ(child->GetColor(), c.expectedChild);
        // The own colour has to stay as it was set. If the product were written back, each further
        // colour change would darken the child again.
        EXPECT_EQ(child->GetOwnColor(), c.childOwn);
        // The grandchild is scaled by the child's effective colour.
        EXPECT_EQ(grandchild->GetColor().a, uint8_t(float(c.expectedChild.a / 255.0f) * 255.0f));
    }
}

// One turn is added or taken away, once: -30 gives 330 and 370 gives 10, but 720 gives 360 and not
// 0. An input of exactly 360 does become 0.
TEST(TreeTest, RotationIsBroughtIntoRangeByOneStep)
{
    Probe o("o");
    for (auto [in, out] :
         std::vector<std::pair<float, float>>{{720, 360}, {-30, 330}, {370, 10}, {360, 0}, {0, 0}})
    {
        o.SetRotation(in);
        EXPECT_FLOAT_EQ(o.GetRotation(), out) << in;
    }
}

// Tries the 81 pairs of anchor and parent hot spot. A child lands at its own position plus the
// anchor's offset minus the hot spot's: anchor 0 with hot spot 8 gives x = 7 - 100 - 100 = -193
// and y = 3 - 50 - 50 = -97.
TEST(TreeTest, LayoutPlacesByAnchorAndParentHotSpotAndIsStable)
{
    // Offsets of the nine named points from a 200 x 100 box's centre.
    const float ox[9] = {-100, 0, 100, -100, 0, 100, -100, 0, 100};
    const float oy[9] = {-50, -50, -50, 0, 0, 0, 50, 50, 50};
    for (int anchor = 0; anchor < 9; ++anchor)
        for (int hotSpot = 0; hotSpot < 9; ++hotSpot)
        {
            SCOPED_TRACE(testing::Message() << "anchor " << anchor << " parent hot spot " << hotSpot);
            Probe parent("p");
            parent.SetSizeF(200, 100, 0);
            parent.SetHotSpot(hotSpot);
            Probe* child = new Probe("c");
            child->SetAnchor(anchor);
            child->SetPositionF(7, 3, 1);
            parent.AddChild(child);
            float x = 7 + ox[anchor] - ox[hotSpot];
            float y = 3 + oy[anchor] - oy[hotSpot];
            // A second pass has to give the same place. Layout writes to the transform and leaves
            // the own position at 7, 3, 1, so offsets do not pile up.
            for (int twice = 0; twice < 2; ++twice)
            {
                parent.UpdateLayout();
                EXPECT_FLOAT_EQ(child->GetTransform().position.x, x);
                EXPECT_FLOAT_EQ(child->GetTransform().position.y, y);
                EXPECT_FLOAT_EQ(child->GetTransform().position.z, 1);
                EXPECT_EQ(child->GetPosition(), Vector(7, 3, 1));
            }
        }
}

// With no parent size the anchor is taken from a 1024 x 768 screen, whose upper left corner is
// -512, -384 from the centre. The parent's position enters in the world transform alone: 10 - 512
// = -502 and 20 - 384 = -364. AddChild has already done the layout.
TEST(TreeTest, SizelessParentLaysOutAgainstTheScreen)
{
    Probe parent("p");
    parent.SetPositionF(10, 20, 0);
    Probe* child = new Probe("c");
    child->SetAnchor(HS_UL);
    parent.AddChild(child);
    EXPECT_FLOAT_EQ(child->GetTransform().position.x, -512);
    EXPECT_FLOAT_EQ(child->GetTransform().position.y, -384);
    EXPECT_FLOAT_EQ(child->GetWorldTransform().position.x, -502);
    EXPECT_FLOAT_EQ(child->GetWorldTransform().position.y, -364);
}

// Offsets are measured from the upper left corner in steps of half the size, 20 across and 10
// down, and z stays 0 despite the depth of 5. Type 9 returns the custom point, and an unknown type
// gives zero.
TEST(TreeTest, HotSpotOffsets)
{
    Probe o("o");
    o.SetSizeF(40, 20, 5);
    const Vector expected[10] = {{0, 0},   {20, 0}, {40, 0},  {0, 10},  {20, 10},
                                 {40, 10}, {0, 20}, {20, 20}, {40, 20}, {1, 2, 3}};
    o.SetHotSpot(HS_CUSTOM, Vector(1, 2, 3));
    for (int type = 0; type < 10; ++type)
        EXPECT_EQ(o.GetHotSpotOffset(type), expected[type]) << type;
    EXPECT_EQ(o.GetHotSpotOffset(42), Vector(0, 0, 0));
    EXPECT_EQ(o.GetTransform().hotSpot, Vector(1, 2, 3));
}

// Shows that equal layers keep their joining order, so c follows a on layer 2. That keeps the
// picture stable when layers are shared.
TEST(TreeTest, ChildJoinsAfterItsLayerEqualsAndAnUnsortedListIsSortedWhole)
{
    Probe root("root");
    auto add = [&root](const char* name, int layer)
    {
        Probe* p = new Probe(name);
        p->SetLayer(layer);
        root.AddChild(p);
    };
    add("a", 2);
    add("b", 0);
    add("c", 2);
    add("d", 1);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"b", "d", "a", "c"}));

    Probe plain("plain");
    plain.SetSortMode(SORT_PLAIN);
    for (auto [name, layer] : std::vector<std::pair<const char*, int>>{{"x", 5}, {"y", 1}})
    {
        Probe* p = new Probe(name);
        p->SetLayer(layer);
        plain.AddChild(p);
    }
    // The list is still x 5, y 1 in joining order. Slotting z 3 into it would leave x before y, so
    // the next addition has to sort the whole list: y, z, x.
    plain.SetSortMode(SORT_BY_LAYER);
    Probe* z = new Probe("z");
    z->SetLayer(3);
    plain.AddChild(z);
    EXPECT_EQ(Names(plain), (std::vector<std::string>{"y", "z", "x"}));
}

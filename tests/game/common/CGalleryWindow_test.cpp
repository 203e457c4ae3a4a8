// The gallery: as many thumbnails and pages as the level list has levels,
// the finished ones by the player's stars, pages turned by arrows and drags,
// a click on a finished picture rebuilding it where the level puts it, and a
// close that leaves every other animation alone.
#include "common/CGalleryWindow.h"

#include "QOR/gui/CGraphicsObject.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "support/Printed.h"
#include "support/ProbeScene.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using game::CGalleryWindow;
using qortest::GameHarness;
using qortest::ProbeScene;

// A running game with a player and an open gallery. The first levels, as many as a test asks for,
// already have stars.
struct GalleryStage
{
    GameHarness game;
    ProbeScene* scene = nullptr;
    CGalleryWindow* gallery = nullptr;

    // The prepare hook runs before Start, so settings such as the number of levels are in place
    // when the game reads them. The stars are set before the gallery is built, so that it sees
    // them from the beginning.
    explicit GalleryStage(int starred, const std::function<void(GameHarness&)>& prepare = nullptr)
    {
        if (prepare)
            prepare(game);
        game.Start();
        game.Engine().m_PlayerManager.CreatePlayer(L"Anna");
        quiltoras::CQuiltorasPlayer* player = quiltoras::GetCurrentPlayer();
        // Levels count from 1 and index the results directly, so entry 0 is left alone. The second
        // condition keeps the loop inside the results if a test asks for more levels than there
        // are.
        for (int n = 1; n <= starred && n < int(player->m_LevelResults.size()); ++n)
            player->m_LevelResults[std::size_t(n)].m_Stars = 2;
        scene = qortest::OpenProbeScene(game);
        gallery = new CGalleryWindow("galleryWindow");
        gallery->Init();
        scene->AddChild(gallery);
        gallery->Show();
        game.StepFor(300);
    }
    // The thumbnails move with their page, so the point is good only until the next turn. The
    // tests ask for it again before each click.
    POINT At(int level) { return game.CentreOf(gallery->GetThumbnail(level)); }
    // Null while no picture is open, which is how the tests tell an open picture from a closed
    // one.
    QOR::CBaseObject* Picture() { return scene->GetChild("Gallery object"); }
};

TEST(CGalleryWindow, FinishedPicturesFollowTheStars)
{
    struct Case
    {
        int starred;
        int finished;
    };
    for (const Case& c : {Case{9, 9}, Case{149, 149}, Case{150, 150}, Case{0, 0}})
    {
        SCOPED_TRACE(c.starred);
        GalleryStage s(c.starred);
        EXPECT_EQ(s.gallery->GetFinishedCount(), c.finished);
        EXPECT_EQ(s.gallery->GetPageCount(), 6);
        // The levels lie on both sides of each limit. With 9 starred, 9 must have the bright value
        // 235 and 10 the dim value 130; with 149 starred, the same holds for 149 and 150.
        for (int level : {1, 9, 10, 149, 150})
            EXPECT_EQ(s.gallery->GetThumbnail(level)->GetOwnColor().r, level <= c.finished ? 235 : 130)
                << level;
    }
}

TEST(CGalleryWindow, ThumbnailsOnlyForTheLevelsThereAre)
{
    // The line about level 8 is printed while the gallery is being built, so the whole stage is
    // created inside the capture.
    std::string printed = qortest::Printed(
        [&]
        {
            GalleryStage s(0, [](GameHarness& game) { game.SetConfig("levels_count", "int", "7"); });
            EXPECT_EQ(s.gallery->GetPageCount(), 1);
            EXPECT_NE(s.gallery->GetThumbnail(7), nullptr);
            EXPECT_EQ(s.gallery->GetThumbnail(8), nullptr);
            // With seven levels there is only one page, so there is nothing to turn to.
            EXPECT_TRUE(s.gallery->GetChild("right")->IsDisabled());
        });
    EXPECT_NE(printed.find("Gallery: level 8 is outside the 7 levels"), std::string::npos);
}

TEST(CGalleryWindow, DragsTurnPagesAndAClickOpensAFinishedPicture)
{
    // Thirty stars put the limit on the second page, where 30 is finished and 31 is locked.
    GalleryStage s(30);
    EXPECT_TRUE(s.gallery->GetChild("left")->IsDisabled());
    // A click on a finished picture opens it.
    s.game.ClickAt(s.At(6));
    s.game.StepFor(300);
    ASSERT_NE(s.Picture(), nullptr);
    s.game.SaveScreenshot("gallery_picture");
    // More than one patch shows that the picture was put together from the level's pieces.
    const int patches = int(s.Picture()->GetChild("container")->GetChildCount());
    EXPECT_GT(patches, 1);
    s.game.ClickAt(s.game.ToWindow(QOR::Vector(0.0f, 0.0f)));
    s.game.StepFor(300);
    EXPECT_EQ(s.Picture(), nullptr);

    // A press on empty space released over a finished picture opens nothing.
    s.game.Drag(s.game.ToWindow(QOR::Vector(0.0f, 330.0f)), s.At(3));
    s.game.StepFor(300);
    EXPECT_EQ(s.Picture(), nullptr);

    // 60 px: back to the page; 150 px: the next page, where 31 is locked.
    s.game.Drag(s.At(3), POINT{s.At(3).x - 60, s.At(3).y});
    // The page is checked straight after the release, before the pages have slid back into place.
    EXPECT_EQ(s.gallery->GetPage(), 1);
    s.game.StepFor(300);
    EXPECT_FALSE(s.gallery->IsMoving());
    s.game.Drag(s.At(3), POINT{s.At(3).x - 150, s.At(3).y});
    // The page number changes at the release, while the slide itself still needs the time stepped
    // below.
    EXPECT_EQ(s.gallery->GetPage(), 2);
    s.game.StepFor(600);
    EXPECT_FALSE(s.gallery->GetChild("left")->IsDisabled());
    // The locked level is tried first and must open nothing. The finished one beside it then
    // opens, which shows that the click did reach the page.
    s.game.ClickAt(s.At(31));
    s.game.StepFor(300);
    EXPECT_EQ(s.Picture(), nullptr);
    s.game.ClickAt(s.At(30));
    s.game.StepFor(300);
    EXPECT_NE(s.Picture(), nullptr);
}

TEST(CGalleryWindow, APictureIsRebuiltWhereTheLevelPutsItsPatches)
{
    GalleryStage s(25);
    auto* picture = new game::CGalleryObjectWindow("Gallery object");
    picture->Init(25, true);
    s.scene->AddChild(picture);
    picture->Show();
    QOR::CBaseObject* container = picture->GetChild("container");
    const QOR::Vector half = container->GetSize() / 2.0f;
    // Both coordinates come from half the height, so on a container wider than it is high the
    // close button sits nearer to the middle than the right edge.
    EXPECT_EQ(picture->GetChild("close")->GetPosition(), QOR::Vector(half.y, -half.y, 0.0f));
    // Level 25's first patch: the scene file's place less the workspace's
    // offset in the screen, (800 - 1024, 620 - 768) / 2.
    std::vector<QOR::CBaseObject*> patches = container->GetChildren();
    ASSERT_FALSE(patches.empty());
    pugi::xml_document scene;
    ASSERT_TRUE(scene.load_file((qortest::GeneratedDataRoot() + "xml/quiltora_levels/25/scene.xml").c_str()));
    pugi::xml_node first = scene.first_child().child("object");
    // The offset is (-112, -74), and subtracting it adds 112 and 74: an object at x 10 in the
    // scene file must stand at 122.
    EXPECT_FLOAT_EQ(patches[0]->GetPosition().x, first.attribute("x").as_float() + 112.0f);
    EXPECT_FLOAT_EQ(patches[0]->GetPosition().y, first.attribute("y").as_float() + 74.0f);
    // Every object of the scene file must become exactly one patch, with none dropped or doubled.
    EXPECT_EQ(patches.size(), std::size_t(std::distance(scene.first_child().children("object").begin(),
                                                        scene.first_child().children("object").end())));
    // Clicks during its opening do not close it; afterwards any click does.
    s.game.ClickAt(s.game.ToWindow(QOR::Vector(0.0f, 0.0f)));
    EXPECT_NE(s.Picture(), nullptr);
    s.game.StepFor(300);
    s.game.ClickAt(s.game.ToWindow(QOR::Vector(0.0f, 0.0f)));
    s.game.StepFor(300);
    EXPECT_EQ(s.Picture(), nullptr);
}

TEST(CGalleryWindow, ClosingDuringATurnLeavesOtherAnimationsRunning)
{
    GalleryStage s(0);
    float other = 0.0f;
    // An animation that has nothing to do with the gallery. If closing stopped all animations
    // instead of the gallery's own, it would never reach 1.
    s.game.Engine().m_TweenManager.AddValueTween(&other, 1.0f, 1.0f);
    ASSERT_TRUE(s.game.ClickObject("scene_probe/galleryWindow/right"));
    // Without a turn in progress, the close below would not test anything, so the test stops here.
    ASSERT_TRUE(s.gallery->IsMoving());
    ASSERT_TRUE(s.game.ClickObject("scene_probe/galleryWindow/close"));
    // Longer than the one second of the other animation, so it has finished when its value is
    // compared.
    s.game.StepFor(1200);
    EXPECT_EQ(s.scene->GetChild("galleryWindow"), nullptr);
    EXPECT_FLOAT_EQ(other, 1.0f);
}
} // namespace

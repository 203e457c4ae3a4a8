// The splash scene shows the loose pictures it finds, 3.5 s each unless a
// click shortens them, then hands over to the loading scene; with none it
// hands over while it is set up and leaves no dead scene shown.
#include "splash/CSceneSplash.h"

#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CGraphicsObject.h"
#include "support/GameHarness.h"
#include "support/RenderFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using game::CSceneSplash;
using qortest::GameHarness;

std::string Bytes(const std::vector<uint8_t>& data)
{
    return std::string(data.begin(), data.end());
}

struct SplashStage
{
    GameHarness game;

    // The scenes reported as shown (the scripts' "g_Scene" follows these).
    std::vector<std::string> shown;

    explicit SplashStage(const std::vector<std::string>& files)
    {
        game.Engine().m_SceneManager.SetSceneListener([this](QOR::CBaseScene* scene)
                                                      { shown.push_back(scene ? scene->GetName() : ""); });
        for (const std::string& file : files)
        {
            const bool jpeg = file.find(".jp") != std::string::npos;
            game.WriteResource("../Branch/" + file,
                               Bytes(jpeg ? qortest::MakeSolidJpeg(48, 20, 200, 10, 10)
                                          : qortest::MakeSolidPng(40, 30, 10, 200, 10, 255)));
        }
        game.SetStartScene("scene_splash");
        game.Start();
    }
    CSceneSplash* Splash() { return game::g_SplashScene; }
    bool PreloaderShown()
    {
        QOR::CBaseScene* top = game.TopScene();
        return top && top->GetName() == "scene_preloader";
    }
    int Alpha() { return Splash()->GetPictures()[Splash()->GetCurrent()]->GetColor().a; }
};

TEST(CSceneSplash, PicturesAreTheLooseFilesFoundInOrder)
{
    struct Case
    {
        std::vector<std::string> files;
        std::vector<std::string> names;
        std::vector<float> widths; // 48 for a JPEG, 40 for a PNG: the picture was decoded
    };
    const Case cases[] = {
        {{"2.png"}, {"splash2"}, {40}},
        {{"1.png", "1.jpg"}, {"splash1", "splash1"}, {48, 40}},
        {{"3.jpeg", "1.png"}, {"splash1", "splash3"}, {40, 48}},
        {{"1.png", "2.png", "3.png", "4.png", "5.png"},
         {"splash1", "splash2", "splash3", "splash4", "splash5"},
         {40, 40, 40, 40, 40}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.names.size());
        SplashStage s(c.files);
        ASSERT_NE(s.Splash(), nullptr);
        const std::vector<QOR::CGraphicsObject*>& pictures = s.Splash()->GetPictures();
        ASSERT_EQ(pictures.size(), c.names.size());
        for (std::size_t i = 0; i < pictures.size(); ++i)
        {
            EXPECT_EQ(pictures[i]->GetName(), c.names[i]);
            EXPECT_EQ(pictures[i]->GetSize().x, c.widths[i]);
            EXPECT_EQ(pictures[i]->IsVisible(), i == 0);
        }
        EXPECT_FALSE(s.PreloaderShown());
    }
}

TEST(CSceneSplash, WithoutPicturesTheLoadingSceneIsShownAtOnce)
{
    SplashStage s({});
    EXPECT_TRUE(s.PreloaderShown());
    // The splash closed itself in its set-up: it is never the scene shown.
    EXPECT_EQ(s.shown, std::vector<std::string>{"scene_preloader"});
    s.game.Step();
    EXPECT_EQ(s.Splash(), nullptr); // deleted by the next turn
    for (QOR::CBaseObject* scene : s.game.Engine().m_SceneManager.GetRoot()->GetChildren())
        EXPECT_NE(scene->GetName(), "scene_splash");
}

TEST(CSceneSplash, EachPictureTakesThreeAndAHalfSecondsFadingSteadily)
{
    SplashStage s({"1.png", "2.png"});
    DWORD elapsed = 0;
    int last = -1;
    while (s.Splash() && s.Splash()->GetCurrent() == 0 && elapsed < 5000)
    {
        const int phase = s.Splash()->GetPhase();
        const int alpha = s.Alpha();
        if (phase == 0 && last >= 0)
        {
            EXPECT_GE(alpha, last);
        }
        if (phase == 2)
        {
            EXPECT_LE(alpha, last);
        }
        last = alpha;
        s.game.Step(10);
        elapsed += 10;
    }
    EXPECT_NEAR(double(elapsed), 3500.0, 35.0); // a step of slack in each of the three phases
    ASSERT_TRUE(s.game.StepUntil([&] { return s.PreloaderShown(); }, 4000, 10));
}

TEST(CSceneSplash, ClicksShortenThePicture)
{
    SplashStage s({"1.png", "2.png"});
    s.game.StepFor(300);
    ASSERT_EQ(s.Splash()->GetPhase(), 0);
    // During the fade-in: the fade-out follows, from full alpha.
    s.game.ClickAt(s.game.ToWindow(QOR::Vector(0.0f, 0.0f)));
    s.game.Step();
    EXPECT_EQ(s.Splash()->GetPhase(), 2);
    EXPECT_EQ(s.Alpha(), int((1.0f - 0.017f / 0.6f) * 255.0f));
    // During the fade-out: the next picture at once.
    s.game.ClickAt(s.game.ToWindow(QOR::Vector(0.0f, 0.0f)));
    EXPECT_EQ(s.Splash()->GetCurrent(), 1u);
    EXPECT_TRUE(s.Splash()->GetPictures()[1]->IsVisible());
    // During the hold: the fade-out starts with the next frame.
    s.game.StepFor(1000);
    ASSERT_EQ(s.Splash()->GetPhase(), 1);
    s.game.ClickAt(s.game.ToWindow(QOR::Vector(0.0f, 0.0f)));
    s.game.Step();
    EXPECT_EQ(s.Splash()->GetPhase(), 2);
    ASSERT_TRUE(s.game.StepUntil([&] { return s.PreloaderShown(); }, 1000));
}
} // namespace

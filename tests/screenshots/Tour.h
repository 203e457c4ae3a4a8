#pragma once
// The screen tour: the real game in one language, reached as a player
// reaches each screen, and pictures of what it shows saved as
// <build>/screenshots/<locale>/<screen>.png for looking at. A tour step
// fails only when its screen cannot be reached.
#include "QOR/gui/CBaseObject.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace quiltoras
{
class CTutorialWindow;
}

namespace tour
{
class Tour : public testing::TestWithParam<std::string>
{
protected:
    // A new game in the test's language; prepare runs before the start.
    qortest::GameHarness& Begin(const std::string& startScene = "",
                                const std::function<void(qortest::GameHarness&)>& prepare = nullptr);
    qortest::GameHarness& Game() { return *m_Game; }

    void Shot(const std::string& name);

    // A new current player; levels 1..completed won with stars, their
    // clearings already seen.
    quiltoras::CQuiltorasPlayer* NewPlayer(const std::wstring& name, int completed = 0, int stars = 3);

    // The title as the loading scene opens it, its opening fade over.
    void OpenTitle();
    // A window anywhere in the open scenes, open and done with its opening.
    bool Shown(const std::string& name);
    bool WaitShown(const std::string& name, DWORD maxMs = 4000);
    // A click at the centre of the first object of that name, topmost first.
    bool Click(const std::string& name);
    // Waits for the window, then clicks its button.
    bool ClickIn(const std::string& window, const std::string& button);

    // The level scene on a level of the data set, up to its start window.
    quiltoras::CSceneQuiltoraGame* OpenLevel(int number);
    bool WaitPlaying(DWORD maxMs = 3000);
    // Game time passed in 40 ms turns without drawing them: a level's clock
    // run down at a fraction of the cost of stepping it frame by frame.
    void Wind(DWORD ms);
    // The tape's first patch dragged to its place (the table turned to the
    // patch's angle first on a turned level).
    bool PlaceOne();
    // The tape's first patch dropped on an empty part of the table.
    void DropWrong(const QOR::Vector& at);
    // Turns the table to the angle with its turn buttons.
    void TurnTo(int angle);
    // Waits until the tutorial's current step has faded in whole.
    bool StepReady(quiltoras::CTutorialWindow* tutorial);
    // Answers every trophy window up to the window named.
    bool AnswerUpTo(const std::string& window, DWORD maxMs = 30000);

private:
    std::unique_ptr<qortest::GameHarness> m_Game;
};

std::string LocaleName(const testing::TestParamInfo<std::string>& info);
} // namespace tour

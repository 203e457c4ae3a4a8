// Feeds the tutorial a step layout and a goals file (the input's two parts,
// cut at a NUL byte). A tutorial that the files allow is shown and walked
// through every kind of goal, with the left-hand layout switched on the way.
#include "GameFuzz.h"
#include "QOR/gui/CContainerObject.h"
#include "quiltoras/CTutorialWindow.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::GameFuzz& game = qortest::GameFuzz::Get();
    const std::vector<std::string> files = qortest::SplitInput(data, size, 2);
    const std::string windows = "xml/screens/tutorial/tutorial_windows.xml";
    const std::string goals = "xml/screens/tutorial/tutorial_goals.xml";
    game.Write(windows, files[0]);
    game.Write(goals, files[1]);

    auto* window = new quiltoras::CTutorialWindow("TutorialWindow");
    if (!window->Init(windows, goals))
    {
        delete window;
        return 0;
    }
    game.Engine().m_SceneManager.GetRoot()->AddChild(window);
    window->Show();
    game.Step(1.0);
    // Twice as many goals as steps: each kind, a switch of hands, and turns
    // for the fades between them.
    for (int i = 0; i < 2 * window->GetStepCount() && i < 64 && !window->IsComplete(); ++i)
    {
        window->OnGoal(i % 4);
        if (i % 5 == 2)
            window->SetLeftHand(i % 2 == 0);
        game.Step(i % 3 == 0 ? 0.05 : 1.0);
    }
    window->Finish();
    game.Step(1.0);
    game.CloseScenes();
    return 0;
}

// Feeds a cut-scene description to the cut-scene as the title opens it, over
// a short clip of the test's own in place of the data set's video, and
// plays it through its fade-in, its subtitles and its end.
#include "GameFuzz.h"
#include "QOR/gui/CContainerObject.h"
#include "cinematic/CCutScene.h"
#include "support/TheoraFixture.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::GameFuzz& game = qortest::GameFuzz::Get();
    static const bool clip = []
    {
        qortest::TheoraClipSpec spec;
        spec.frames = 45; // 1.5 s
        const std::vector<unsigned char> bytes = qortest::EncodeTheoraClip(spec);
        qortest::GameFuzz::Get().Write("video/cinematic_start.ogv", std::string(bytes.begin(), bytes.end()));
        return true;
    }();
    (void)clip;
    const std::string path = "xml/screens/cinematic/start.xml";
    game.Write(path, std::string(reinterpret_cast<const char*>(data), size));

    auto* owner = new QOR::CContainerObject("owner");
    game.Engine().m_SceneManager.GetRoot()->AddChild(owner);
    auto* cutScene = new game::CCutScene("start");
    cutScene->Load(path);
    owner->AddChild(cutScene);
    for (int i = 0; i < 40 && !cutScene->IsFinished(); ++i)
        game.Step(0.1);
    game.Step(1.0);
    game.CloseScenes();
    return 0;
}

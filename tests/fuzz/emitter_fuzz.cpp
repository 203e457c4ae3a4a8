// Feeds the hint and landing emitter file to an emitter of the tape's kind
// (without a target picture) and one of a patch's kind (with one), then
// plays both through an ordinary, a huge and a zero turn.
#include "GameFuzz.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/particles/CEmmiter.h"
#include "quiltoras/HintEmitter.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::GameFuzz& game = qortest::GameFuzz::Get();
    const std::string path = "xml/screens/emiters/hint_emiter.xml";
    game.Write(path, std::string(reinterpret_cast<const char*>(data), size));

    auto* owner = new QOR::CContainerObject("owner");
    game.Engine().m_SceneManager.GetRoot()->AddChild(owner);
    auto* picture = new QOR::CGraphicsObject("picture");
    picture->SetSizeF(120.0f, 90.0f, 0.0f);
    owner->AddChild(picture);
    for (QOR::CGraphicsObject* target : {static_cast<QOR::CGraphicsObject*>(nullptr), picture})
    {
        auto* emitter = new QOR::CEmmiter("emitter");
        owner->AddChild(emitter);
        quiltoras::SetupHintEmitter(path, emitter, target);
        emitter->Play(1.0f);
        emitter->Shoot(16);
    }
    for (double dt : {0.04, 5.0, 0.0, 0.04})
        game.Step(dt);
    game.CloseScenes();
    return 0;
}

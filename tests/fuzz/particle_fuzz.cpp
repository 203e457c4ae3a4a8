// Feeds the particle description reader arbitrary files, then plays what it
// read through a huge, an ordinary and a zero frame and a burst.
#include "FuzzStartUp.h"
#include "QOR/gui/CParticleObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/particles/CEmmiter.h"

#include <pugixml.hpp>

#include <cstdio>

using namespace QOR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::FuzzStartUp();
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    CParticleObject fx("fx");
    if (!fx.Init(doc.document_element(), true, 0.5f))
        return 0;
    for (double dt : {0.04, 5.0, 0.0, 0.04})
    {
        qortest::SetDetachedTimeStep(dt);
        fx.Update();
        fx.Draw();
    }
    fx.Shoot(64);
    fx.Shoot(-1);
    // A second description replaces the first emitter.
    fx.Init(doc.document_element(), false, 0.0f);
    qortest::SetDetachedTimeStep(0.04);
    fx.Update();
    qortest::SetDetachedTimeStep(0.0);
    return 0;
}

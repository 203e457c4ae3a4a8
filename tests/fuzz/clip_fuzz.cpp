// Feeds the clip reader arbitrary clip files and plays what it read in each
// play type, with one long, one ordinary and one zero frame.
#include "FuzzStartUp.h"
#include "QOR/gui/CClip.h"
#include "QOR/gui/EngineAccess.h"

#include <pugixml.hpp>

#include <cstdio>

using namespace QOR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::FuzzStartUp();
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    pugi::xml_node root = doc.document_element();
    pugi::xml_node first = root.first_child();
    const char* names[] = {"", first.attribute("id").value(), "missing"};
    for (const char* name : names)
    {
        CClip clip("clip");
        if (!clip.LoadAnimation(root, name))
            continue;
        for (int type = 0; type < 5; ++type)
        {
            clip.SetAnimType(type);
            clip.Play(true);
            for (double dt : {0.3, 0.04, 0.0})
            {
                qortest::SetDetachedTimeStep(dt);
                clip.Update();
            }
            clip.Stop();
        }
    }
    qortest::SetDetachedTimeStep(0.0);
    return 0;
}

// Loads one arbitrary XML document as a screen layout into a root object and
// runs the tree's walks over the result (no engine, no renderer).
#include "FuzzStartUp.h"
#include "QOR/gui/CBaseObject.h"
#include "QOR/gui/EngineAccess.h"

#include <cstdint>
#include <cstdio>
#include <pugixml.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::FuzzStartUp();

    pugi::xml_document document;
    if (!document.load_buffer(data, size))
        return 0;
    QOR::CBaseObject root("root");
    root.LoadFromXml(document.first_child(), nullptr);

    qortest::SetDetachedMousePosition(QOR::Vector(0, 0, 0));
    root.OnMouseMove();
    root.OnMouseDown(0);
    root.OnMouseUp(0);
    root.OnKeyDown(82);
    // One ordinary turn, so that animations and clips step.
    qortest::SetDetachedTimeStep(0.05);
    root.Update();
    qortest::SetDetachedTimeStep(0.0);
    root.Draw();
    root.UpdateLayout();
    if (!root.GetChildren().empty())
        root.GetChildren().front()->Destroy();
    root.Update();
    QOR::CBaseObject::DeleteDestroyedOrphans();
    return 0;
}

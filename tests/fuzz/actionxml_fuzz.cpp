// Feeds every action reader arbitrary XML, with a small scene to find objects in.
#include "FuzzStartUp.h"
#include "QOR/actions/CActionQueue.h"
#include "QOR/actions/CAlphaToAction.h"
#include "QOR/actions/CCallbackAction.h"
#include "QOR/actions/CEnableAction.h"
#include "QOR/actions/CHideAction.h"
#include "QOR/actions/CMoveToBezierAction.h"
#include "QOR/actions/CShowAction.h"
#include "QOR/actions/CSleepAction.h"
#include "QOR/actions/CVectorAction.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/scene/CSceneManager.h"

#include <pugixml.hpp>

#include <cstdio>
#include <memory>
#include <vector>

using namespace QOR;

// Each input is parsed once, read into actions, and those actions are then run and stopped on one
// queue. Input that does not parse ends the run early, but the scene tree is already built by
// then.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::FuzzStartUp();
    static bool ready = false;
    // The tree hangs under the shared root and stays there for later inputs; building it each time
    // would pile up copies.
    if (!ready)
    {
        auto* scene = new CBaseObject("scene");
        auto* panel = new CBaseObject("panel");
        panel->AddChild(new CBaseObject("button"));
        scene->AddChild(panel);
        GetEngineSceneManager()->GetRoot()->AddChild(scene);
        ready = true;
    }
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    qortest::SetDetachedTimeStep(0.05);
    std::vector<std::unique_ptr<CBaseAction>> actions;
    // Every top-level node goes to all eight action types, whatever its name, so each reader also
    // meets XML meant for another.
    for (pugi::xml_node node : doc.children())
    {
        actions.push_back(std::make_unique<CHideAction>());
        actions.push_back(std::make_unique<CShowAction>());
        actions.push_back(std::make_unique<CAlphaToAction>());
        actions.push_back(std::make_unique<CMoveByAction>());
        actions.push_back(std::make_unique<CScaleToAction>());
        actions.push_back(std::make_unique<CMoveToBezierAction>());
        actions.push_back(std::make_unique<CSleepAction>());
        actions.push_back(std::make_unique<CEnableAction>());
        // Covers just the actions added for this node: with 16 in the list after the second node,
        // indices 8 to 15. The 8 must match the number of push_back calls above.
        for (std::size_t i = actions.size() - 8; i < actions.size(); ++i)
            actions[i]->LoadFromXml(node);
    }
    // Run what was read on a queue for a few frames, then stop it.
    CActionQueue queue;
    for (auto& action : actions)
        queue.AddAction(action.release()); // the queue owns them now
    // Four updates at a step of 0.05 make 0.2 seconds; Stop then meets whatever is still
    // unfinished.
    for (int frame = 0; frame < 4; ++frame)
        queue.Update();
    queue.Stop();
    return 0;
}

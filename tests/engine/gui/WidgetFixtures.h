#pragma once
// Shared set-up of the widget tests: state pictures in a folder and in an
// atlas, layouts read from text, and the mouse moved by hand.
#include "SpriteWorld.h"

#include "QOR/core/SinTable.h"
#include "QOR/gui/CBaseObject.h"
#include "QOR/gui/EngineAccess.h"
#include "support/DetachedEngine.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace qortest
{
inline void MouseAt(float x, float y)
{
    qortest::SetDetachedMousePosition(QOR::Vector(x, y, 0));
}

// Folder states of w x h each (normal a little smaller in height than the rest
// so the widget's size shows which one it took), and an atlas "wid" whose
// regions base + "_" + state are 50 x 20.
inline void StatePictures(SpriteWorld& world, const std::string& folder, const std::string& atlasBase,
                          const std::vector<std::string>& states, int w = 60, int h = 30)
{
    for (std::size_t i = 0; i < states.size(); ++i)
        world.Png(folder + "/" + states[i] + ".png", w, i == 0 ? h : h + 4, uint8_t(40 * i), 0, 0);
    world.Png("atlases/wid_0.png", 256, 256, 0, 0, 255);
    std::string xml = "<atlas width=\"256\" height=\"256\">";
    for (std::size_t i = 0; i < states.size(); ++i)
        xml += "<image id=\"" + atlasBase + "_" + states[i] + "\" atlas=\"wid_0.png\" u1=\"0\" v1=\"" +
               std::to_string(0.1 * double(i)) + "\" u2=\"0.2\" v2=\"" +
               std::to_string(0.1 * double(i) + 0.08) + "\" width=\"50\" height=\"20\"/>";
    xml += "</atlas>";
    world.tree.Loose("atlases/wid.xml", xml);
    world.atlases.LoadFolder("atlases", world.tree.fs, world.tree.cache);
}

// Loads one element as the object itself (no parent).
template <class T> void LoadElement(T& object, const std::string& element)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(element.c_str())) << element;
    object.LoadFromXml(doc.first_child(), nullptr);
}

// The names of the visible children.
inline std::vector<std::string> VisibleChildren(const QOR::CBaseObject& object)
{
    std::vector<std::string> names;
    for (QOR::CBaseObject* child : object.GetChildren())
        if (child->IsVisible())
            names.push_back(child->GetName());
    return names;
}
} // namespace qortest

/*
 * Builds a tree of gui objects from an XML layout. LoadFromFile fetches the document and hands its
 * first node to LoadFromXml, which reads that node's attributes into the object and then calls
 * itself for the child nodes. There the factory makes an object for each "object" element, the new
 * object loads itself the same way, and it joins its parent only once it is complete.
 */
#include "QOR/gui/CBaseObject.h"

#include "QOR/atlas/CResourceMap.h"
#include "QOR/core/Log.h"
#include "QOR/gui/CGuiFactory.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/gui/XmlNumbers.h"
#include "QOR/resource/CResourceManager.h"
#include "QOR/resource/CXMLResource.h"

#include <cstdlib>

namespace QOR
{
namespace
{
// Hand-made layouts are a few levels deep; a damaged file must not exhaust
// the stack through the recursive load, layout and teardown.
const int kMaxLayoutDepth = 64;
int g_LoadDepth = 0;

float ReadNumber(pugi::xml_node node, const char* name, float fallback)
{
    return ReadXmlNumber(node, name, fallback);
}

// A missing attribute reads as an empty string and gives 0, and "12abc" gives 12. Where long is
// wider than int, values are clamped instead of cut: "5000000000" gives 2147483647.
int ReadLayer(pugi::xml_node node)
{
    long value = std::strtol(node.attribute("layer").value(), nullptr, 10);
    if (value > 2147483647L)
        return 2147483647;
    if (value < -2147483647L - 1)
        return -2147483647 - 1;
    return int(value);
}
} // namespace

void CBaseObject::LoadFromFile(const std::string& path)
{
    GuiServices services = GetGuiServices();
    if (!services.resources)
        return;
    std::string real = services.resourceMap ? services.resourceMap->GetRealPath(path) : path;
    IResource* resource = services.resources->GetResource(real);
    // Null for a path the cache has no type for: nothing to load.
    if (!resource)
        return;
    if (CXMLResource* xml = dynamic_cast<CXMLResource*>(resource))
        LoadFromXml(xml->GetDocument().first_child(), nullptr);
    // Released only after the load, because the nodes are handles into the document that the
    // resource holds.
    resource->Release();
}

// Works in two modes. With no parent, node describes this object itself. With a parent, node is
// the first of a run of siblings, and each "object" element among them becomes a new child of
// parent.
void CBaseObject::LoadFromXml(pugi::xml_node node, CBaseObject* parent)
{
    if (!node)
        return;
    if (parent)
    {
        CGuiFactory* factory = GetEngineGuiFactory();
        if (!factory)
        {
            LogInfo("No gui factory to make the layout's objects");
            return;
        }
        for (pugi::xml_node element = node; element; element = element.next_sibling())
        {
            if (element.type() != pugi::node_element || std::string(element.name()) != "object")
                continue;
            const char* type = element.attribute("type").value();
            // The root loads at depth 0 and its children at 1, so objects down to 64 levels below
            // the root load, and the 65th level is skipped.
            if (g_LoadDepth >= kMaxLayoutDepth)
            {
                LogInfo("Layout is nested too deeply! '%s'", type);
                continue;
            }
            __abstractGuiCreator* creator = factory->GetCreator(type);
            CBaseObject* object = nullptr;
            if (!creator)
                LogInfo("Type is not registered! '%s'", type);
            else
                object = creator->Create();
            if (object)
            {
                ++g_LoadDepth;
                object->LoadFromXml(element, nullptr);
                --g_LoadDepth;
            }
            // Added after its own load, so its layer is known when the parent sorts it in. A null
            // object is passed on too; AddChild logs and ignores it.
            parent->AddChild(object);
        }
        return;
    }

    if (pugi::xml_attribute id = node.attribute("id"))
        m_Name = id.value();
    Vector position(ReadNumber(node, "x", 0.0f), ReadNumber(node, "y", 0.0f), ReadNumber(node, "z", 0.0f));
    Vector size(ReadNumber(node, "width", 0.0f), ReadNumber(node, "height", 0.0f), 0.0f);
    int layer = ReadLayer(node);
    float angle = ReadNumber(node, "angle", 0.0f);
    Vector scale(ReadNumber(node, "sx", 1.0f), ReadNumber(node, "sy", 1.0f), ReadNumber(node, "sz", 1.0f));
    Color color;
    if (pugi::xml_attribute text = node.attribute("color"))
        color.Parse(text.value());
    if (pugi::xml_attribute hide = node.attribute("hide"))
        m_Visible = !hide.as_bool();
    m_Clickable = node.attribute("clickable").as_bool(false);

    SetPosition(position);
    SetSize(size);
    SetScale(scale);
    SetRotation(angle);
    SetColor(color, true);
    SetLayer(layer);
    SetHotSpot(ParseHotSpot(node.attribute("hot_spot").value()), Vector());
    m_Anchor = ParseHotSpot(node.attribute("anchor").value());
    UpdateLayout();
    LoadXmlAttributes(node);
    // Read after LoadXmlAttributes, so that OnDisabledChanged finds whatever the type made there,
    // such as the state sprites of a button.
    if (pugi::xml_attribute disable = node.attribute("disable"))
        m_Disabled = disable.as_bool();
    OnDisabledChanged();
    LoadFromXml(node.first_child(), this);
    OnChildrenLoaded();
    if (m_SortMode == SORT_BY_LAYER)
        SortChildren();
    UpdateLayout();
}
} // namespace QOR

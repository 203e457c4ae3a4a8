/*
 * Reads an emitter description and hands its values to a particle emitter. SetupHintEmitter loads
 * the XML, sets the pool size and texture first, then applies each parameter element that Param
 * finds by its id. A target picture replaces the file's count and emission rate with values worked
 * out from its area, and adds a mask. Without a file the root is an empty node, so each lookup in
 * it comes back empty.
 */
#include "quiltoras/HintEmitter.h"

#include "QOR/atlas/CResourceMap.h"
#include "QOR/core/Log.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/XmlNumbers.h"
#include "QOR/particles/CEmmiter.h"
#include "QOR/resource/CResourceManager.h"
#include "QOR/resource/CXMLResource.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace quiltoras
{
namespace
{
const int kMinTargetCount = 100;

int ReadInt(pugi::xml_node node, const char* name)
{
    // pugixml gives an empty string for a missing attribute, which strtol reads as 0.
    long value = std::strtol(node.attribute(name).value(), nullptr, 10);
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

float Number(pugi::xml_node node, const char* name)
{
    return QOR::ReadXmlNumber(node, name, 0.0f);
}

uint32_t Color(pugi::xml_node color, const char* id)
{
    pugi::xml_node node = color.find_child_by_attribute("id", id);
    // Each channel is held to 0..255 so that it cannot spill into its neighbour's bits. The result
    // is ARGB: a 255, r 255, g 128, b 0 gives 0xFFFF8000.
    auto channel = [&](const char* name) { return uint32_t(std::clamp(ReadInt(node, name), 0, 255)); };
    return channel("a") << 24 | channel("r") << 16 | channel("g") << 8 | channel("b");
}

pugi::xml_node Param(pugi::xml_node root, const char* id)
{
    pugi::xml_node node = root.find_child_by_attribute("id", id);
    if (!node)
        QOR::LogInfo("%s param is not exist", id);
    return node;
}

// Particles for a target: one per m pixels, at least the floor. A multiplier
// of 0 or less (or none set) would divide by nothing: the floor then.
int TargetCount(const QOR::CGraphicsObject& target)
{
    int multiplier = 0;
    QOR::g_Engine->m_Config.GetInt(multiplier, "hint_particle_count_miltiplier");
    if (multiplier <= 0)
    {
        QOR::LogInfo("hint_particle_count_miltiplier must be above 0: %d", multiplier);
        return kMinTargetCount;
    }
    const QOR::Vector size = target.GetSize();
    // Worked out in double and clamped before the cast, as a huge area would not fit an int. With
    // a multiplier of 50, a 400 by 300 picture gives 2400 particles; a 50 by 50 one gives 50 and
    // is raised to 100.
    const double area = double(size.x) * double(size.y) / double(multiplier);
    return std::max(kMinTargetCount, int(std::clamp(area, 0.0, double(INT_MAX))));
}
} // namespace

void SetupHintEmitter(const std::string& path, QOR::CEmmiter* emitter, QOR::CGraphicsObject* target)
{
    if (!emitter || !QOR::g_Engine)
        return;
    std::string real = QOR::g_Engine->m_ResourceMap.GetRealPath(path);
    QOR::IResource* resource = QOR::g_Engine->m_ResourceManager.GetResource(real);
    pugi::xml_node root;
    if (auto* xml = dynamic_cast<QOR::CXMLResource*>(resource))
        root = xml->GetRoot();

    const int count = target ? TargetCount(*target) : std::max(0, ReadInt(root, "count"));
    emitter->Init(count, root.attribute("texture").value());
    if (target)
    {
        const QOR::Vector size = target->GetSize();
        std::unique_ptr<QOR::AlphaMask> mask = target->GetAlphaMask();
        // A target without a mask passes an empty one, and the zone type is still set to the pixel
        // mask.
        emitter->SetMask(mask ? std::move(*mask) : QOR::AlphaMask(), size.x, size.y);
        emitter->SetZoneType(QOR::ZONE_PIXEL_MASK);
    }

    if (pugi::xml_node node = Param(root, "velocity"))
        emitter->SetAcceleration(Number(node, "velocity"), Number(node, "max_velocity"));
    // The file gives degrees and the emitter gets radians: 90 becomes about 1.571.
    if (pugi::xml_node node = Param(root, "angle"))
        emitter->SetAngle(Number(node, "angle") * 3.1415927f / 180.0f,
                          Number(node, "max_angle") * 3.1415927f / 180.0f);
    if (pugi::xml_node node = Param(root, "size"))
        emitter->SetSizes(QOR::Vector(Number(node, "sizex"), Number(node, "sizey"), 0.0f),
                          QOR::Vector(Number(node, "maxsizex"), Number(node, "maxsizey"), 0.0f));
    if (pugi::xml_node node = Param(root, "color"))
        emitter->SetColors(Color(node, "start"), Color(node, "mid"), Color(node, "end"));
    if (pugi::xml_node node = Param(root, "life_time"))
        emitter->SetLife(Number(node, "time"), Number(node, "max_time"));
    if (pugi::xml_node node = Param(root, "angular_velocity"))
        emitter->SetAngularVelocity(Number(node, "velocity"), Number(node, "max_velocity"));
    if (pugi::xml_node node = Param(root, "speed"))
        emitter->SetSpeed(Number(node, "speed"), Number(node, "max_speed"));
    pugi::xml_node rate = Param(root, "emission_rate");
    // Whole-number division: 250 particles give a rate of 2, and the floor of 100 gives 1. The
    // file's rate is looked up even when a target overrides it, so its absence is logged either
    // way.
    if (target)
        emitter->SetEmissionRate(count / 100);
    else if (rate)
        emitter->SetEmissionRate(ReadInt(rate, "rate"));
    if (pugi::xml_node node = Param(root, "additive"))
        emitter->SetAdditive(node.attribute("additive").as_bool(false));
    // The layer number is the element's own "layer" attribute: its "id" is
    // the word "layer" and reads as 0.
    if (pugi::xml_node node = Param(root, "layer"))
        emitter->SetLayer(ReadInt(node, "layer"));
    if (pugi::xml_node node = Param(root, "position"))
        emitter->SetPosition(QOR::Vector(Number(node, "x"), Number(node, "y"), 0.0f));

    // Released last, because root and the nodes taken from it point into the document the resource
    // holds.
    if (resource)
        resource->Release();
}
} // namespace quiltoras

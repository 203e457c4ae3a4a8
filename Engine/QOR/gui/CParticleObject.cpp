/*
 * Turns an XML description of a particle effect into a configured CEmmiter and keeps that emitter
 * as a child in the object tree. LoadXmlAttributes leads to the Init that takes a path, which
 * loads the file through the resource manager and hands its root element to the other Init. That
 * one builds a complete new emitter first and only then replaces the old one, so a failed load
 * leaves the running effect alone. Play, Stop and Shoot forward to whichever emitter is current.
 */
#include "QOR/gui/CParticleObject.h"

#include "QOR/atlas/CResourceMap.h"
#include "QOR/core/Log.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/gui/XmlNumbers.h"
#include "QOR/particles/CEmmiter.h"
#include "QOR/resource/CResourceManager.h"
#include "QOR/resource/CXMLResource.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace QOR
{
namespace
{
// A missing attribute reads as an empty string and so gives 0; trailing text is ignored, so "12px"
// gives 12. The clamp matters where long is wider than int, since the cast would otherwise cut off
// the high bits.
int ReadInt(pugi::xml_node node, const char* name)
{
    long value = std::strtol(node.attribute(name).value(), nullptr, 10);
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

float Number(pugi::xml_node node, const char* name)
{
    return ReadXmlNumber(node, name, 0.0f);
}

// Packs the colour as ARGB: a=255, r=255, g=128, b=0 gives 0xFFFF8000. A missing element gives
// opaque white, but a missing channel gives 0, so an element without "a" is fully transparent.
uint32_t ReadColor(pugi::xml_node color, const char* id)
{
    pugi::xml_node node = color.find_child_by_attribute("id", id);
    if (!node)
        return 0xFFFFFFFF;
    // The clamp keeps each channel within its own eight bits; 300 would otherwise spill into the
    // channel above.
    auto channel = [&](const char* name) { return uint32_t(std::clamp(ReadInt(node, name), 0, 255)); };
    return channel("a") << 24 | channel("r") << 16 | channel("g") << 8 | channel("b");
}

// The child whose "id" is id, or the diagnostic "<id> param is not exist".
pugi::xml_node Param(pugi::xml_node root, const char* id)
{
    pugi::xml_node node = root.find_child_by_attribute("id", id);
    if (!node)
        LogInfo("%s param is not exist", id);
    return node;
}
} // namespace

CParticleObject::CParticleObject(const std::string& name) : CBaseObject(name) {}

CParticleObject::~CParticleObject() = default;

// The base result is dropped, so nothing a child returns is passed on to the caller.
int CParticleObject::Update()
{
    CBaseObject::Update();
    return WALK_NOT_HANDLED;
}

int CParticleObject::Draw()
{
    CBaseObject::Draw();
    return WALK_NOT_HANDLED;
}

void CParticleObject::Init(const std::string& path, bool play, float time)
{
    GuiServices services = GetGuiServices();
    if (!services.resources)
        return;
    std::string real = services.resourceMap ? services.resourceMap->GetRealPath(path) : path;
    IResource* resource = services.resources->GetResource(real);
    // The cast gives null both for no resource and for one of another type, and either way the
    // build is skipped.
    CXMLResource* xml = dynamic_cast<CXMLResource*>(resource);
    // A missing or unreadable file has been reported by the cache already.
    if (xml && Init(xml->GetRoot(), play, time))
        m_Path = path;
    // Released only after the parse, because the root element belongs to the resource, and also
    // when the cast failed, since the reference was taken all the same.
    if (resource)
        resource->Release();
}

// Only a missing root element makes this fail. A missing param is logged and its setter is not
// called, so the emitter keeps what it was constructed with.
bool CParticleObject::Init(pugi::xml_node root, bool play, float time)
{
    if (!root)
        return false;
    int count = ReadInt(root, "count");
    if (count < 0)
    {
        LogInfo("count param is negative! %d", count);
        count = 0;
    }
    auto* emitter = new CEmmiter(root.attribute("id").value());
    emitter->Init(count, root.attribute("texture").value());

    if (pugi::xml_node node = Param(root, "velocity"))
        emitter->SetAcceleration(Number(node, "velocity"), Number(node, "max_velocity"));
    // The description gives degrees and the emitter gets radians: 180 becomes 3.1415927.
    if (pugi::xml_node node = Param(root, "angle"))
        emitter->SetAngle(Number(node, "angle") * 3.1415927f / 180.0f,
                          Number(node, "max_angle") * 3.1415927f / 180.0f);
    if (pugi::xml_node node = Param(root, "size"))
        emitter->SetSizes(
            Vector(Number(node, "sizex"), Number(node, "sizey"), Number(node, "sizez")),
            Vector(Number(node, "maxsizex"), Number(node, "maxsizey"), Number(node, "maxsizez")));
    if (pugi::xml_node node = Param(root, "color"))
        emitter->SetColors(ReadColor(node, "start"), ReadColor(node, "mid"), ReadColor(node, "end"));
    if (pugi::xml_node node = Param(root, "life_time"))
        emitter->SetLife(Number(node, "time"), Number(node, "max_time"));
    if (pugi::xml_node node = Param(root, "angular_velocity"))
        emitter->SetAngularVelocity(Number(node, "velocity"), Number(node, "max_velocity"));
    if (pugi::xml_node node = Param(root, "speed"))
        emitter->SetSpeed(Number(node, "speed"), Number(node, "max_speed"));
    if (pugi::xml_node node = Param(root, "emission_rate"))
        emitter->SetEmissionRate(ReadInt(node, "rate"));
    if (pugi::xml_node node = Param(root, "additive"))
        emitter->SetAdditive(node.attribute("additive").as_bool(false));
    // A rectangle is described by full extents and passed as halves, so p1=200, p2=100 becomes 100
    // and 50; a circle's numbers go through unchanged. With another type no zone is set.
    if (pugi::xml_node node = Param(root, "zone"))
    {
        std::string type = node.attribute("type").value();
        if (type == "rectangle")
            emitter->SetRectangleZone(Number(node, "p1") / 2.0f, Number(node, "p2") / 2.0f);
        else if (type == "circle")
            emitter->SetCircleZone(Number(node, "p1"), Number(node, "p2"));
    }
    if (play)
        emitter->Play(time);

    // The old emitter goes with its pool and its texture reference.
    if (m_Emitter)
    {
        // Inside a walk over the tree the old emitter is left to Destroy, as taking it out of the
        // child list here could upset that walk.
        if (IsIterating())
            m_Emitter->Destroy();
        else
        {
            // It must leave the child list before the delete, or the tree would keep a dangling
            // pointer.
            RemoveChild(m_Emitter);
            delete m_Emitter;
        }
    }
    m_Emitter = emitter;
    AddChild(emitter);
    return true;
}

void CParticleObject::Play(float time)
{
    if (m_Emitter)
        m_Emitter->Play(time);
}

void CParticleObject::Stop()
{
    if (m_Emitter)
        m_Emitter->Stop();
}

void CParticleObject::Shoot(int n)
{
    if (m_Emitter)
        m_Emitter->Shoot(n);
}

void CParticleObject::LoadXmlAttributes(pugi::xml_node node)
{
    pugi::xml_attribute path = node.attribute("path");
    // Only an absent attribute stops here; an empty path still goes on to Init.
    if (!path)
    {
        LogInfo("path param is not exist");
        return;
    }
    Init(std::string(path.value()), node.attribute("play_from_start").as_bool(false),
         ReadXmlNumber(node, "opaque", 0.0f));
}
} // namespace QOR

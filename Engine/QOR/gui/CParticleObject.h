#pragma once
#include "QOR/gui/CBaseObject.h"

#include <string>

namespace QOR
{
class CEmmiter;

// A particle effect from a description file ("particle"). It owns one
// emitter as its child (through the tree) once Init has succeeded; before
// that Play, Stop and Shoot do nothing.
class CParticleObject : public CBaseObject
{
public:
    explicit CParticleObject(const std::string& name);
    ~CParticleObject() override;

    void OnDeviceLost() override {}
    void OnRestore() override {}
    int Update() override;
    int Draw() override;
    void LoadXmlAttributes(pugi::xml_node node) override;

    // Replaces the emitter with one made from the description at path. A
    // missing or unreadable file leaves the object as it was.
    void Init(const std::string& path, bool play, float time);
    // The same from a parsed description's root element; false for no element.
    bool Init(pugi::xml_node root, bool play, float time);
    void Play(float time);
    void Stop();
    void Shoot(int n);

    CEmmiter* GetEmitter() const { return m_Emitter; }
    const std::string& GetPath() const { return m_Path; }

private:
    CEmmiter* m_Emitter = nullptr;
    std::string m_Path;
};
} // namespace QOR

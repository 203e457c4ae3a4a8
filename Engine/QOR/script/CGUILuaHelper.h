#pragma once

namespace QOR
{
class CAnimatedObject;
class CBaseObject;
class CClip;
class CParticleObject;
} // namespace QOR

namespace LUA_BASE
{
// Turns the CBaseObject handles that GetChild and GetParent give into the
// narrower classes. Each cast checks the object's real class and gives null
// (nil to the script) when it is not of that class.
class CGUILuaHelper
{
public:
    QOR::CAnimatedObject* CastToAnimatedObject(QOR::CBaseObject* object);
    QOR::CParticleObject* CastToParticleObject(QOR::CBaseObject* object);
    QOR::CClip* CastToClip(QOR::CBaseObject* object);
};
} // namespace LUA_BASE

/*
 * Narrows a CBaseObject pointer to one of three GUI classes with dynamic_cast, so a null pointer
 * and an object of another class both come back as null.
 */
#include "QOR/script/CGUILuaHelper.h"

#include "QOR/gui/CAnimatedObject.h"
#include "QOR/gui/CClip.h"
#include "QOR/gui/CParticleObject.h"

namespace LUA_BASE
{
QOR::CAnimatedObject* CGUILuaHelper::CastToAnimatedObject(QOR::CBaseObject* object)
{
    return dynamic_cast<QOR::CAnimatedObject*>(object);
}

QOR::CParticleObject* CGUILuaHelper::CastToParticleObject(QOR::CBaseObject* object)
{
    return dynamic_cast<QOR::CParticleObject*>(object);
}

QOR::CClip* CGUILuaHelper::CastToClip(QOR::CBaseObject* object)
{
    return dynamic_cast<QOR::CClip*>(object);
}
} // namespace LUA_BASE

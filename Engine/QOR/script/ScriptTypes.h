/*
 * Gives the script binding two facts about each engine type: the text its identity is computed
 * from, and, for screen objects and actions, how to tell that an object is gone. The Lifetime
 * specializations pass both questions to LiveObjects, always through a pointer to the common base.
 * A handle takes a token from Watch while the object lives and presents it to IsAlive later. The
 * full class headers are needed because is_base_of must see complete types.
 */
#pragma once
// The identity texts of the bound types, in the fixed written form their
// identities are computed from, and how handles tell that an engine object
// is gone. Include before registering or pushing any of these types.
#include "QOR/actions/CActionHelper.h"
#include "QOR/actions/CActionQueue.h"
#include "QOR/actions/CBaseAction.h"
#include "QOR/actions/CCallbackLUAAction.h"
#include "QOR/actions/CHideAction.h"
#include "QOR/actions/CMoveToBezierAction.h"
#include "QOR/actions/CPlayVideoAction.h"
#include "QOR/actions/CShowAction.h"
#include "QOR/actions/CSleepAction.h"
#include "QOR/actions/CVectorAction.h"
#include "QOR/core/CRandom.h"
#include "QOR/core/CTimeManager.h"
#include "QOR/core/Color.h"
#include "QOR/core/Event.h"
#include "QOR/core/FloatColor.h"
#include "QOR/core/LiveObjects.h"
#include "QOR/core/Vector.h"
#include "QOR/gui/CAnimatedObject.h"
#include "QOR/gui/CBaseObject.h"
#include "QOR/gui/CClip.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/CParticleObject.h"
#include "QOR/scene/CBaseScene.h"
#include "QOR/script/CGUILuaHelper.h"
#include "QOR/script/Closure.h"
#include "QOR/sound/CSoundManager.h"

#include "slb/Lifetime.h"
#include "slb/TypeID.h"

#include <type_traits>

// Each text is data and must stay exactly as written, including the class or struct keyword and
// the space that ends the Closure text. Changing one character changes the input of that type's
// identity.
SLB_TYPE_TEXT(QOR::CActionQueue, "class QOR::CActionQueue")
SLB_TYPE_TEXT(Closure<void()>, "struct Closure<void __cdecl(void)> ")
SLB_TYPE_TEXT(QOR::CActionHelper, "class QOR::CActionHelper")
SLB_TYPE_TEXT(QOR::CBaseAction, "class QOR::CBaseAction")
SLB_TYPE_TEXT(QOR::CCallbackLUAAction, "class QOR::CCallbackLUAAction")
SLB_TYPE_TEXT(QOR::CHideAction, "class QOR::CHideAction")
SLB_TYPE_TEXT(QOR::CShowAction, "class QOR::CShowAction")
SLB_TYPE_TEXT(QOR::CSleepAction, "class QOR::CSleepAction")
SLB_TYPE_TEXT(QOR::CMoveByAction, "class QOR::CMoveByAction")
SLB_TYPE_TEXT(QOR::CMoveToAction, "class QOR::CMoveToAction")
SLB_TYPE_TEXT(QOR::CMoveToBezierAction, "class QOR::CMoveToBezierAction")
SLB_TYPE_TEXT(QOR::CScaleByAction, "class QOR::CScaleByAction")
SLB_TYPE_TEXT(QOR::CScaleToAction, "class QOR::CScaleToAction")
SLB_TYPE_TEXT(QOR::CPlayVideoAction, "class QOR::CPlayVideoAction")
SLB_TYPE_TEXT(QOR::CBaseObject, "class QOR::CBaseObject")
SLB_TYPE_TEXT(QOR::CAnimatedObject, "class QOR::CAnimatedObject")
SLB_TYPE_TEXT(QOR::CParticleObject, "class QOR::CParticleObject")
SLB_TYPE_TEXT(QOR::CGraphicsObject, "class QOR::CGraphicsObject")
SLB_TYPE_TEXT(QOR::CClip, "class QOR::CClip")
SLB_TYPE_TEXT(LUA_BASE::CGUILuaHelper, "class LUA_BASE::CGUILuaHelper")
SLB_TYPE_TEXT(QOR::CBaseScene, "class QOR::CBaseScene")
SLB_TYPE_TEXT(QOR::CTimeManager, "class QOR::CTimeManager")
SLB_TYPE_TEXT(QOR::CSoundManager, "class QOR::CSoundManager")
SLB_TYPE_TEXT(QOR::CRandom, "class QOR::CRandom")
SLB_TYPE_TEXT(QOR::Vector, "class QOR::Vector")
SLB_TYPE_TEXT(QOR::FloatColor, "struct QOR::FloatColor")
SLB_TYPE_TEXT(QOR::Color, "struct QOR::Color")
SLB_TYPE_TEXT(QOR::Event, "class QOR::Event")

// Screen objects and actions may be deleted by their owners while scripts
// still hold handles to them.
template <class T> struct SLB::Lifetime<T, std::enable_if_t<std::is_base_of_v<QOR::CBaseObject, T>>>
{
    // The cast to the base gives one address for an object whichever derived type the handle has,
    // so a CClip handle and a CBaseObject handle to it agree.
    static uint64_t Watch(T* object)
    {
        return QOR::LiveObjects::Watch(static_cast<QOR::CBaseObject*>(object));
    }
    // The token is needed beside the address, since a new object may be allocated where a deleted
    // one was.
    static bool IsAlive(T* object, uint64_t token)
    {
        // The object may already be deleted here, so it must not be dereferenced. Converting to a
        // non-virtual base only adjusts the address.
        return QOR::LiveObjects::IsAlive(static_cast<QOR::CBaseObject*>(object), token);
    }
};

// Chosen for CBaseAction itself and for classes derived from it. A type derived from both bases
// would match both specializations and fail to compile.
template <class T> struct SLB::Lifetime<T, std::enable_if_t<std::is_base_of_v<QOR::CBaseAction, T>>>
{
    static uint64_t Watch(T* object)
    {
        return QOR::LiveObjects::Watch(static_cast<QOR::CBaseAction*>(object));
    }
    static bool IsAlive(T* object, uint64_t token)
    {
        // The base must be the same one Watch used, or the address asked about could differ from
        // the one recorded.
        return QOR::LiveObjects::IsAlive(static_cast<QOR::CBaseAction*>(object), token);
    }
};

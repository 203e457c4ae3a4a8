/*
 * Binds the engine's screen objects, sound, timer and random classes to Lua and publishes the
 * host's services as globals. Objects that scripts construct are handed to ScriptObjects(), so the
 * host can tell them from the engine's own. Where a call changes who owns something (adding,
 * removing or destroying an object, setting a frame callback), a free function is bound in place
 * of the member to check or record that ownership first. A refused call reports through SLB::Fail
 * and leaves the tree as it was.
 */
#include "QOR/script/ScriptBinding.h"
#include "QOR/script/ScriptInterface.h"

#include <algorithm>
#include <new>

namespace QOR
{
namespace
{
// Screen objects scripts make are watched by the host until a parent takes them.
template <class T> T* MakeObject(const std::string& name)
{
    T* object = new (std::nothrow) T(name);
    ScriptObjects().KeepObject(object);
    return object;
}

template <class T> T* MakeService()
{
    // KeepService skips a null from a failed allocation. It builds its shared_ptr<void> from a T*,
    // so the stored deleter still runs T's destructor.
    return ScriptObjects().KeepService(new (std::nothrow) T());
}

// Without an owner, an object that scripts did not make is one the engine
// keeps at the top of a tree (the scenes' root): deleting it or handing it
// to a parent would leave the engine with a freed pointer.
bool IsKeptByEngine(CBaseObject* object)
{
    // An object under a parent fails the first test, and one a script made or took out fails the
    // second. Only an object with neither an owner nor a record here counts as the engine's. The
    // object is dereferenced, so it must not be null.
    return !object->HasOwner() && !ScriptObjects().IsKept(object);
}

void AddChild(CBaseObject* parent, CBaseObject* child)
{
    // The null test comes first because IsKeptByEngine reads the object; a null child goes on to
    // the parent's AddChild. In the message #2 is the child, the parent being argument 1.
    if (child && IsKeptByEngine(child))
    {
        SLB::Fail("The object %s at #2 is kept by the engine", child->GetName().c_str());
        return;
    }
    parent->AddChild(child);
}

// What a script takes out of a parent is the script's until a parent takes it again.
void RemoveChild(CBaseObject* parent, CBaseObject* child)
{
    if (!child)
        return;
    // Membership is worked out before the removal, which may change both the parent link and the
    // list. The pending list is searched too, as a child may wait there while GetParent does not
    // yet name this parent.
    const std::vector<CBaseObject*>& pending = parent->GetPendingChildren();
    const bool taken =
        child->GetParent() == parent || std::find(pending.begin(), pending.end(), child) != pending.end();
    parent->RemoveChild(child);
    // Without the taken test, calling RemoveChild on an unrelated parent with the scenes' root
    // would record that root as kept. IsKeptByEngine would then return false for it, and Destroy
    // would delete an object the engine still uses.
    if (taken && !child->HasOwner())
        ScriptObjects().KeepObject(child);
}

// From a callback the object may be the one whose update started it (its
// queue, its animation): it is deleted only after the frame's walk.
void Destroy(CBaseObject* object)
{
    // The refusal comes before both ways of deleting. An object that has a parent passes, so
    // scripts may destroy children they did not make.
    if (IsKeptByEngine(object))
    {
        SLB::Fail("The object %s is kept by the engine", object->GetName().c_str());
        return;
    }
    if (CCallbackLUAAction::IsRunningScript())
        object->DestroyLater();
    else
        object->Destroy();
}

// The animation does not own its frame callbacks: they stay with the host.
void SetCallback(CAnimatedObject* animation, int frame, CCallbackLUAAction* action)
{
    if (!action)
    {
        SLB::Fail("Expected object of type CCallbackAction at #3");
        return;
    }
    // The action is marked before the animation gets the pointer. Once marked, GiveActionToQueue
    // refuses it, so no queue can delete an action the animation still points to.
    if (!ScriptObjects().UseActionAsCallback(action))
    {
        SLB::Fail("The action at #3 belongs to a queue");
        return;
    }
    animation->SetCallback(frame, action);
}

// Bound as Init, so a script passes just the texture name after the object and gets no result.
void InitGraphics(CGraphicsObject* object, std::string texture)
{
    object->SetTexture(texture);
}
} // namespace

void RegisterObjectClasses(lua_State* L)
{
    // Without a host the services are a default-made set and g_GuiHelper is set to nil.
    CLuaHost* host = CLuaHost::Get();
    CLuaHost::Services services = host ? host->GetServices() : CLuaHost::Services();

    // AddChild, RemoveChild and Destroy name the free functions above, not the members of
    // CBaseObject. Binding the members directly would skip the ownership checks.
    SLB::Class<CBaseObject>("CBaseObject")
        .constructor(&MakeObject<CBaseObject>)
        .set("GetChild", &CBaseObject::GetChild)
        .set("GetPosition", &CBaseObject::GetPosition)
        .set("SetPosition", &CBaseObject::SetPosition)
        .set("SetPositionF", &CBaseObject::SetPositionF)
        .set("GetScale", &CBaseObject::GetScale)
        .set("SetScale", &CBaseObject::SetScale)
        .set("SetScaleF", &CBaseObject::SetScaleF)
        .set("GetSize", &CBaseObject::GetSize)
        .set("SetSize", &CBaseObject::SetSize)
        .set("SetSizeF", &CBaseObject::SetSizeF)
        .set("GetColor", &CBaseObject::GetColor)
        .set("SetColor", &CBaseObject::SetColor)
        .set("GetRotation", &CBaseObject::GetRotation)
        .set("SetRotation", &CBaseObject::SetRotation)
        .set("GetId", &CBaseObject::GetId)
        .set("GetHotSpot", &CBaseObject::GetHotSpot)
        .set("SetHotSpot", &CBaseObject::SetHotSpot)
        .set("IsContains", &CBaseObject::IsContains)
        .set("AddChild", &AddChild)
        .set("RemoveChild", &RemoveChild)
        .set("RemoveAllChilds", &CBaseObject::RemoveAllChilds)
        .set("BringForward", &CBaseObject::BringForward)
        .set("BringAfter", &CBaseObject::BringAfter)
        .set("BringBefore", &CBaseObject::BringBefore)
        .set("BringBackward", &CBaseObject::BringBackward)
        .set("SetLayer", &CBaseObject::SetLayer)
        .set("GetLayer", &CBaseObject::GetLayer)
        .set("Destroy", &Destroy)
        .set("SetClickable", &CBaseObject::SetClickable)
        .set("SetDisabled", &CBaseObject::SetDisabled)
        .set("SetVisible", &CBaseObject::SetVisible)
        .set("DispatchEvent", &CBaseObject::DispatchEvent)
        .set("GetParent", &CBaseObject::GetParent);
    // SetCallback is the free function above, which marks the action as a callback before the
    // animation's own SetCallback sees it.
    SLB::Class<CAnimatedObject>("CAnimatedObject")
        .constructor(&MakeObject<CAnimatedObject>)
        .inherits<CBaseObject>()
        .set("Play", &CAnimatedObject::Play)
        .set("Pause", &CAnimatedObject::Pause)
        .set("Init", &CAnimatedObject::Init)
        .set("SetCallback", &SetCallback)
        .set("Stop", &CAnimatedObject::Stop);
    // The cast names the one signature of Init that scripts get: a string, a bool and a float.
    SLB::Class<CParticleObject>("CParticleObject")
        .constructor(&MakeObject<CParticleObject>)
        .inherits<CBaseObject>()
        .set("Play", &CParticleObject::Play)
        .set("Shoot", &CParticleObject::Shoot)
        .set("Init",
             static_cast<void (CParticleObject::*)(const std::string&, bool, float)>(&CParticleObject::Init))
        .set("Stop", &CParticleObject::Stop);
    // A pointer to a base member converts to one of the derived class, so the binding takes a
    // CGraphicsObject as its first argument. A script thus writes SetPosition(10, 20, 0) here, but
    // passes one Vector on a plain CBaseObject.
    SLB::Class<CGraphicsObject>("CGraphicsObject")
        .constructor(&MakeObject<CGraphicsObject>)
        .inherits<CBaseObject>()
        .set("Init", &InitGraphics)
        // Three numbers here, where the base's SetPosition takes a Vector.
        .set("SetPosition",
             static_cast<void (CGraphicsObject::*)(float, float, float)>(&CBaseObject::SetPositionF))
        .set("SetVisible", &CBaseObject::SetVisible);
    SLB::Class<CClip>("CClip")
        .constructor(&MakeObject<CClip>)
        .inherits<CBaseObject>()
        .set("Play", &CClip::Play)
        .set("Stop", &CClip::Stop);
    // Collectable, unlike the screen objects, whose deletion belongs to a parent or the host.
    SLB::Class<LUA_BASE::CGUILuaHelper>("CGUILuaHelper")
        .constructor<>()
        .collectable()
        .copyable()
        .set("CastToAnimatedObject", &LUA_BASE::CGUILuaHelper::CastToAnimatedObject)
        .set("CastToParticleObject", &LUA_BASE::CGUILuaHelper::CastToParticleObject)
        .set("CastToClip", &LUA_BASE::CGUILuaHelper::CastToClip);
    // Each global is published after its class is registered: for an object that is not null,
    // PublishGlobal raises "Unknown class" when it finds no class.
    PublishGlobal(L, "g_GuiHelper", host ? host->GetGuiHelper() : nullptr);
    SLB::Class<CBaseScene>("CBaseScene").constructor(&MakeObject<CBaseScene>).inherits<CBaseObject>();
    // Not marked collectable, because a timer or sound manager made through MakeService is deleted
    // by the host's records.
    SLB::Class<CTimeManager>("CTimeManager")
        .constructor(&MakeService<CTimeManager>)
        .set("ReadTimer", &CTimeManager::ReadTimer);
    PublishGlobal(L, "g_TimeManager", services.time);
    SLB::Class<CSoundManager>("CSoundManager")
        .constructor(&MakeService<CSoundManager>)
        .set("Play", &CSoundManager::Play)
        .set("Stop", &CSoundManager::Stop);
    PublishGlobal(L, "g_SoundManager", services.sounds);
    SLB::Class<CRandom>("CRandom")
        .constructor<>()
        .collectable()
        .copyable()
        .set("RandB", &CRandom::RandB)
        .set("RandI", &CRandom::RandI)
        .set("RandF", &CRandom::RandF);
    // The global is a handle to the host's own generator, not a copy, so scripts draw from the
    // same object as its other users.
    PublishGlobal(L, "g_Random", services.random);
}
} // namespace QOR

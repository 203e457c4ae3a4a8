/*
 * Publishes the action classes, the action queue and its helper to Lua scripts through the SLB
 * binding. What a script constructs is first handed to ScriptObjects(), which keeps it for
 * deletion; adding an action to a queue moves its ownership there through TakeForQueue. Bad
 * arguments are reported with SLB::Fail or an SLB::Error, and the function then makes or queues
 * nothing. RegisterActionClasses ties these functions to their script names while the host sets up
 * its Lua state.
 */
#include "QOR/script/ScriptBinding.h"
#include "QOR/script/ScriptInterface.h"
#include "QOR/video/CVideoObject.h"

#include <new>

namespace QOR
{
namespace
{
// Actions scripts make stay with the host until a queue takes them.
template <class T> T* KeepAction(T* action)
{
    // A null from a failed allocation passes straight through: the host ignores it and the caller
    // gets null.
    ScriptObjects().KeepAction(action);
    return action;
}

CActionQueue* MakeQueue()
{
    CActionQueue* queue = new (std::nothrow) CActionQueue();
    // A queue is a CBaseObject, so it is watched rather than owned outright. If it has no owner
    // when the host clears its objects, it is deleted there.
    ScriptObjects().KeepObject(queue);
    return queue;
}

CActionHelper* MakeHelper()
{
    return ScriptObjects().KeepService(new (std::nothrow) CActionHelper());
}

CBaseAction* MakeBaseAction()
{
    return KeepAction(new (std::nothrow) CBaseAction());
}

CSleepAction* MakeSleep(float time)
{
    return KeepAction(new (std::nothrow) CSleepAction(time));
}

// An action on no object would be started on null later.
bool CheckObject(CBaseObject* object)
{
    if (!object)
        SLB::Fail("Expected object of type CBaseObject at #1");
    return object != nullptr;
}

template <class T> T* MakeFade(CBaseObject* object, float time, float blockTime)
{
    // A failed check allocates nothing, so the host has no half-made action to keep.
    return CheckObject(object) ? KeepAction(new (std::nothrow) T(object, time, blockTime)) : nullptr;
}

template <class T> T* MakeVectorAction(CBaseObject* object, float time, Vector value, float blockTime)
{
    return CheckObject(object) ? KeepAction(new (std::nothrow) T(object, time, value, blockTime)) : nullptr;
}

CMoveToBezierAction* MakeBezier(CBaseObject* object, float time, Vector target, Vector control,
                                float blockTime)
{
    if (!CheckObject(object))
        return nullptr;
    return KeepAction(new (std::nothrow) CMoveToBezierAction(object, time, target, control, blockTime));
}

// The action restarts a video: anything else would be played as one.
CPlayVideoAction* MakePlayVideo(CBaseObject* object, bool wait)
{
    // The cast also gives null for a null object, so a missing object and one of another class
    // fail with the same message.
    CVideoObject* video = dynamic_cast<CVideoObject*>(object);
    if (!video)
    {
        SLB::Fail("Expected object of type CVideoObject at #1");
        return nullptr;
    }
    return KeepAction(new (std::nothrow) CPlayVideoAction(video, wait));
}

// Takes the function from the call's own arguments (the last one when there
// are more), so nothing below the call's frame is touched; the registry is
// shared by every thread, so a coroutine may make one too. The action calls
// it on the host's main state.
int MakeCallback(lua_State* L, SLB::Error& error)
{
    // The class is looked up before anything is made, so a failure here leaves nothing to undo.
    SLB::ClassInfo* info = SLB::detail::FindClass(L, SLB::TypeID<CCallbackLUAAction>::Id());
    if (!info)
    {
        error.Format("Class %s is not avaliable! ", SLB::TypeID<CCallbackLUAAction>::Name());
        return 0;
    }
    const int given = lua_gettop(L);
    if (given < 1)
    {
        error.Format("Error number of arguments (given %d -> expected %d)", given, 1);
        return 0;
    }
    CLuaHost* host = CLuaHost::Get();
    lua_State* hostState = host ? host->GetState() : nullptr;
    if (!hostState)
    {
        error.Format("Class %s is not avaliable! ", SLB::TypeID<CCallbackLUAAction>::Name());
        return 0;
    }
    CCallbackLUAAction* action = new (std::nothrow) CCallbackLUAAction();
    if (!action)
    {
        // When allocation fails the script receives nil as a normal result, without an error.
        lua_pushnil(L);
        return 1;
    }
    // luaL_ref pops the top value, which is the last argument, and stores it in the registry. The
    // number it returns finds the function again from hostState, even when L is a coroutine. With
    // arguments (a, f), f is taken and a stays on the stack.
    action->SetFunction(hostState, luaL_ref(L, LUA_REGISTRYINDEX));
    // The host owns the action before it is pushed, so an error in PushPointer does not leak it.
    KeepAction(action);
    SLB::PushPointer(L, info, action, error);
    return error ? 0 : 1;
}

// A queue deletes what it is given, so an action goes to one queue once,
// and never while it is a frame callback.
bool TakeForQueue(CBaseAction* action, int position)
{
    if (!action)
    {
        SLB::Fail("Expected object of type CBaseAction at #%d", position);
        return false;
    }
    CScriptObjects& objects = ScriptObjects();
    // GiveActionToQueue refuses callbacks too; testing for them first gives the script a message
    // of its own.
    if (objects.IsCallback(action))
    {
        SLB::Fail("The action at #%d is a frame callback", position);
        return false;
    }
    // Success means the host has let go of the action, so the caller must pass it to a queue at
    // once. A second attempt with the same action finds no entry and fails.
    if (!objects.GiveActionToQueue(action))
    {
        SLB::Fail("The action at #%d belongs to a queue already", position);
        return false;
    }
    return true;
}

void AddAction(CActionQueue* queue, CBaseAction* action)
{
    // Positions count the bound object as argument 1, so the action is number 2 here and number 3
    // in AddActionToQueue.
    if (TakeForQueue(action, 2))
        queue->AddAction(action);
}

CActionQueue* CreateActionsQueue(CActionHelper* helper)
{
    CActionQueue* queue = helper->CreateActionsQueue();
    // A queue made by the helper is watched in the same way as one from MakeQueue.
    ScriptObjects().KeepObject(queue);
    return queue;
}

void AddActionToQueue(CActionHelper* helper, CActionQueue* queue, CBaseAction* action)
{
    // This test must precede TakeForQueue: otherwise the host would give up the action with no
    // queue to receive it.
    if (!queue)
    {
        SLB::Fail("Expected object of type CActionQueue at #2");
        return;
    }
    if (TakeForQueue(action, 3))
        helper->AddActionToQueue(queue, action);
}
} // namespace

void RegisterActionClasses(lua_State* L)
{
    // "AddAction" is bound to the wrapper above and not to the queue's member, so that ownership
    // moves before the queue gets the action.
    SLB::Class<CActionQueue>("CActionQueue")
        .constructor(&MakeQueue)
        .inherits<CBaseObject>()
        .set("Start", &CActionQueue::Start)
        .set("Pause", &CActionQueue::Pause)
        .set("Stop", &CActionQueue::Stop)
        .set("AddAction", &AddAction);
    SLB::Class<Closure<void()>>("VOID_CALLBACK").constructor<>().collectable().copyable();
    SLB::Class<CActionHelper>("CActionHelper")
        .constructor(&MakeHelper)
        .set("CreateActionsQueue", &CreateActionsQueue)
        .set("AddActionToQueue", &AddActionToQueue);
    CLuaHost* host = CLuaHost::Get();
    // This is the engine's own helper from the host's services, separate from the helpers scripts
    // construct; the pointer is null when there is no host.
    PublishGlobal(L, "g_ActionHelper", host ? host->GetServices().actions : nullptr);
    SLB::Class<CBaseAction>("CBaseAction").constructor(&MakeBaseAction);
    // A raw constructor, because MakeCallback reads the Lua function from the stack itself and
    // reports through the error object.
    SLB::Class<CCallbackLUAAction>("CCallbackAction").rawConstructor(&MakeCallback).inherits<CBaseAction>();
    SLB::Class<CHideAction>("CHideAction").constructor(&MakeFade<CHideAction>).inherits<CBaseAction>();
    SLB::Class<CShowAction>("CShowAction").constructor(&MakeFade<CShowAction>).inherits<CBaseAction>();
    SLB::Class<CSleepAction>("CSleepAction").constructor(&MakeSleep).inherits<CBaseAction>();
    SLB::Class<CMoveByAction>("CMoveByAction")
        .constructor(&MakeVectorAction<CMoveByAction>)
        .inherits<CBaseAction>();
    SLB::Class<CMoveToAction>("CMoveToAction")
        .constructor(&MakeVectorAction<CMoveToAction>)
        .inherits<CBaseAction>();
    SLB::Class<CMoveToBezierAction>("CMoveToBezierAction").constructor(&MakeBezier).inherits<CBaseAction>();
    SLB::Class<CScaleByAction>("CScaleByAction")
        .constructor(&MakeVectorAction<CScaleByAction>)
        .inherits<CBaseAction>();
    SLB::Class<CScaleToAction>("CScaleToAction")
        .constructor(&MakeVectorAction<CScaleToAction>)
        .inherits<CBaseAction>();
    SLB::Class<CPlayVideoAction>("CPlayVideoAction").constructor(&MakePlayVideo).inherits<CBaseAction>();
}
} // namespace QOR

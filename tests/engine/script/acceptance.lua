-- The script interface as a script sees it. Run in the engine's host with the
-- probe scene shown; step() and events() come from the test fixture. Each
-- section raises on the first thing that is not as expected.

local function E(f, ...)
  local ok, message = pcall(f, ...)
  if ok then
    error("expected an error", 2)
  end
  return tostring(message)
end

local function has(message, text)
  if not message:find(text, 1, true) then
    error(("%q does not contain %q"):format(message, text), 2)
  end
end

local function eq(actual, expected, what)
  if actual ~= expected then
    error(("%s: got %s, expected %s"):format(what or "value", tostring(actual), tostring(expected)), 2)
  end
end

local function events()
  return table.concat(_G.events(), "|")
end

local sections = {}

function sections.construction()
  local v = SLB.Vector(1, 2, 3)
  eq(v.x, 1, "x")
  eq(v.y, 2, "y")
  eq(v.z, 3, "z")
  for _, case in ipairs {
    {"Vector", {1, 2}, "(given 2 -> expected 3)"},
    {"Vector", {}, "(given 0 -> expected 3)"},
    {"Color", {255, 255, 0, 0}, "(given 4 -> expected 1)"},
    {"FloatColor", {255, 255, 0, 0}, "(given 4 -> expected 1)"},
    {"CSleepAction", {}, "(given 0 -> expected 1)"},
    {"Event", {"n"}, "(given 1 -> expected 2)"},
    {"CBaseObject", {}, "(given 0 -> expected 1)"},
    {"CHideAction", {}, "(given 0 -> expected 3)"},
    {"CMoveToBezierAction", {1, 2}, "(given 2 -> expected 5)"},
    -- The callback's function comes from the call's own arguments.
    {"CCallbackAction", {}, "(given 0 -> expected 1)"},
  } do
    has(E(SLB[case[1]], table.unpack(case[2])), case[3])
  end
  eq(SLB.Color("255 255 0 0"):GetPackedColor(), 4294901760, "opaque red")
  eq(SLB.Color("255 255 255 255"):GetPackedColor(), 4294967295, "white, unsigned")
  local fc = SLB.FloatColor("128 10 20 30")
  eq(fc.a, 128, "a")
  eq(fc.r, 10, "r")
  eq(fc.g, 20, "g")
  eq(fc.b, 30, "b")
  eq(SLB.FloatColor("255 255 255 255"):GetPackedColor(), 4294967295, "float white, unsigned")
  -- A text that is no colour leaves the default: opaque white.
  eq(SLB.Color("junk"):GetPackedColor(), 4294967295, "bad text")
  eq(SLB.CActionQueue(1, 2, 3):GetId(), "ActionQueue", "queue ignores values")
  eq(SLB.CSleepAction(1.5) ~= nil, true, "sleep")
  eq(type(SLB.VOID_CALLBACK()), "userdata", "closure")
end

function sections.lookup()
  local g = SLB.CGraphicsObject("g")
  g:SetPosition(1, 2, 3)
  eq(g:GetPosition().x, 1, "graphics position")
  has(E(g.SetPosition, g, SLB.Vector(1, 2, 3)), "(given 1 -> expected 3)")
  g:SetVisible(false) -- the base's member bound again on the class
  local o = SLB.CBaseObject("o")
  o:SetPosition(SLB.Vector(4, 5, 6))
  eq(o:GetPosition().y, 5, "object position")
  eq(SLB.CClip("c"):GetId(), "c", "base method through a clip")
  SLB.CBaseObject.SetVisible(SLB.CClip("c2"), true)
  -- Self comes first, even when the count is wrong too.
  has(E(SLB.CBaseObject.SetVisible, nil), "Invalid object for this method")
  has(E(SLB.CBaseObject.SetVisible, 5, true), "Invalid object for this method")
  has(E(o.SetVisible, o), "(given 0 -> expected 1)")
  has(E(o.SetVisible, o, true, 1), "(given 2 -> expected 1)")
  has(E(SLB.Color.GetA, SLB.Vector(1, 2, 3)), "Invalid object for this method")
  has(E(o.IsContains, o, 5), "Can not get a reference of class SLB::TypeID<class QOR::Vector>::Name")
  local v = SLB.Vector(1, 2, 3)
  has(E(function() v.w = 1 end), "__newindex metamethod not implemented")
  has(E(function() o.x = 1 end), "__newindex metamethod not implemented")
  eq(o.NoSuchMember, nil, "unknown member")
  eq(SLB.CBaseObject.NoSuchMember, nil, "unknown class member")
  eq(SLB.Vector.x, nil, "no properties on a class table")
end

function sections.coercion()
  local o = SLB.CBaseObject("o")
  o:SetLayer("3")
  eq(o:GetLayer(), 3, "layer from text")
  o:SetLayer({})
  eq(o:GetLayer(), 0, "layer from a table")
  local v = SLB.Vector(1, 2, 3)
  v.x = "2"
  eq(v.x, 2, "x from text")
  v.x = {}
  eq(v.x, 0, "x from a table")
  v.y = 1e300
  eq(v.y, math.huge, "beyond float")
  local c = SLB.Color("255 0 0 0")
  for _, case in ipairs {{300, 44}, {-1, 255}, {12.9, 12}} do
    c:SetA(case[1])
    eq(c:GetA(), case[2], "SetA " .. case[1])
  end
  for _, case in ipairs {{370, 10}, {-30, 330}, {720, 360}} do
    o:SetRotation(case[1])
    eq(o:GetRotation(), case[2], "rotation " .. case[1])
  end
  o:SetPositionF(4, 5, 6)
  local p = o:GetPosition()
  p.x = 99
  eq(o:GetPosition().x, 4, "result is a copy")
  local id = SLB.CBaseObject("a\0b"):GetId()
  eq(id, "a\0b", "embedded zero")
  eq(#id, 3, "length")
  eq(SLB.CBaseObject(12):GetId(), "12", "number as name")
  eq(o:GetChild("none", false), nil, "no child")
  eq(o:GetParent(), nil, "no parent")
  -- Not objects of the family: a null child, which the engine reports.
  o:AddChild(5)
  o:AddChild(SLB.CHideAction(o, 1, 1))
  o:AddChild(io.stdout)
  -- A table carrying a class metatable is no handle.
  local fake = setmetatable({}, debug.getmetatable(o))
  has(E(o.AddChild, o, fake), "Expected object of type CBaseObject at #2")
  eq(getmetatable(o), "CBaseObject", "metatable hidden")
  eq(type(SLB.rawptr(o)), "number", "rawptr")
  eq(SLB.rawptr(5), nil, "rawptr of no handle")
end

function sections.dispatch()
  events()
  g_Scene:DispatchEvent(SLB.Event("ping", nil), nil)
  eq(events(), "probe 12 ping 0", "scene's own handler")
  local a = SLB.CAnimatedObject("anim")
  g_Scene:AddChild(a)
  a:DispatchEvent(SLB.Event("pong", nil), nil)
  eq(events(), "probe 12 pong 0", "animation passes events up")
  -- An address from a script never becomes event data.
  g_Scene:DispatchEvent(SLB.Event("data", debug.getregistry()["SLB::Manager"]), nil)
  g_Scene:DispatchEvent(SLB.Event("data", 1234), g_Scene)
  eq(events(), "probe 12 data 0|probe 12 data 0", "data stays null")
  g_Scene:AddChild(SLB.CClip("clip"))
  local found = g_Scene:GetChild("clip", false)
  eq(SLB.type(found), "CBaseObject", "declared class")
  eq(found.Play, nil, "no clip members on a CBaseObject handle")
  g_GuiHelper:CastToClip(found):Play(true)
  SLB.CClip.Play(found, true) -- a downward cast to the object's own class
  eq(SLB.isA(found, SLB.CClip), true, "isA clip")
  eq(SLB.isA(found, "CAnimatedObject"), false, "isA animation")
  -- Casts look at the object's real class.
  eq(g_GuiHelper:CastToClip(g_Scene), nil, "scene is no clip")
  eq(g_GuiHelper:CastToAnimatedObject(found), nil, "clip is no animation")
  eq(g_GuiHelper:CastToParticleObject(SLB.CBaseObject("x")), nil, "object is no particles")
  has(E(SLB.CClip.Play, g_Scene, true), "Invalid object for this method")
  has(E(SLB.CActionQueue.AddAction, SLB.CBaseObject("x"), SLB.CSleepAction(1)), "Invalid object for this method")
  has(E(SLB.CAnimatedObject.Play, SLB.CParticleObject("p")), "Invalid object for this method")
end

function sections.refusals()
  local o = SLB.CBaseObject("o")
  -- Values by value need a handle of their class.
  has(E(SLB.CMoveByAction, o, 1, nil, 0), "Can not get a reference of class SLB::TypeID<class QOR::Vector>::Name")
  has(E(o.SetColor, o, nil, true), "Can not get a reference of class SLB::TypeID<struct QOR::Color>::Name")
  has(E(o.DispatchEvent, o, nil, nil), "Can not get a reference of class SLB::TypeID<class QOR::Event>::Name")
  has(E(o.SetHotSpot, o, 9, 5), "Can not get a reference of class SLB::TypeID<class QOR::Vector>::Name")
  o:SetColor(SLB.Color("255 1 2 3"), true)
  eq(o:GetColor():GetB(), 3, "colour set")
  -- Actions on no object, and no action, are refused.
  has(E(SLB.CHideAction, nil, 1, -1), "Expected object of type CBaseObject at #1")
  has(E(SLB.CShowAction, 5, 1, -1), "Expected object of type CBaseObject at #1")
  has(E(SLB.CScaleToAction, nil, 1, SLB.Vector(1, 1, 1), 0), "Expected object of type CBaseObject at #1")
  has(E(SLB.CPlayVideoAction, nil, true), "Expected object of type CVideoObject at #1")
  has(E(SLB.CPlayVideoAction, o, true), "Expected object of type CVideoObject at #1")
  local q = g_ActionHelper:CreateActionsQueue()
  has(E(q.AddAction, q, nil), "Expected object of type CBaseAction at #2")
  has(E(q.AddAction, q, o), "Expected object of type CBaseAction at #2")
  has(E(g_ActionHelper.AddActionToQueue, g_ActionHelper, nil, SLB.CSleepAction(1)),
      "Expected object of type CActionQueue at #2")
  has(E(g_ActionHelper.AddActionToQueue, g_ActionHelper, q, nil), "Expected object of type CBaseAction at #3")
  -- Only values copy.
  local v = SLB.Vector(1, 2, 3)
  local copy = SLB.copy(v)
  copy.x = 7
  eq(v.x, 1, "copy is apart")
  eq(SLB.type(SLB.copy(SLB.Event("e", nil))), "Event", "event copies")
  eq(SLB.type(SLB.copy(g_Random)), "CRandom", "random copies")
  has(E(SLB.copy, o), "Can not copy an object of class CBaseObject")
  has(E(SLB.copy, q), "Can not copy an object of class CActionQueue")
  has(E(SLB.copy, g_SoundManager), "Can not copy an object of class CSoundManager")
  has(E(SLB.copy, SLB.CSleepAction(1)), "Can not copy an object of class CSleepAction")
  -- The scenes' root stays the engine's.
  local root = g_Scene:GetParent()
  eq(root:GetId(), "ScenesContainer", "root")
  has(E(root.Destroy, root), "is kept by the engine")
  has(E(o.AddChild, o, root), "is kept by the engine")
end

function sections.deleted()
  local x = SLB.CBaseObject("x")
  x:Destroy()
  has(E(x.GetId, x), "The object of class CBaseObject at #1 has been deleted")
  local parent = SLB.CBaseObject("parent")
  local child = SLB.CClip("child")
  parent:AddChild(child)
  local asBase = parent:GetChild("child", false)
  parent:RemoveAllChilds()
  has(E(child.GetId, child), "has been deleted")
  has(E(asBase.GetId, asBase), "has been deleted")
  has(E(parent.AddChild, parent, child), "has been deleted")
  eq(SLB.rawptr(child), nil, "rawptr of a deleted object")
  -- An action whose object went first acts on nothing, and the queue goes on.
  local q = g_ActionHelper:CreateActionsQueue()
  g_Scene:AddChild(q)
  local gone = SLB.CBaseObject("gone")
  local reached = false
  q:AddAction(SLB.CHideAction(gone, 0.1, -1))
  q:AddAction(SLB.CCallbackAction(function() reached = true end))
  gone:Destroy()
  step(10)
  eq(reached, true, "queue after an action on a deleted object")
  -- Taken out of its parent, an object is the script's again.
  local kept = SLB.CBaseObject("kept")
  g_Scene:AddChild(kept)
  g_Scene:RemoveChild(kept)
  kept:Destroy()
  has(E(kept.GetId, kept), "has been deleted")
end

function sections.callbacks()
  hits = 0
  local q = g_ActionHelper:CreateActionsQueue()
  g_Scene:AddChild(q)
  local f10 = function() hits = hits + 10 end
  local f100 = function() hits = hits + 100 end
  q:AddAction(SLB.CCallbackAction(function() hits = hits + 1 end))
  q:AddAction(SLB.CCallbackAction(function() error("boom") end))
  q:AddAction(SLB.CCallbackAction(nil))
  q:AddAction(SLB.CCallbackAction(f10, f100))
  eq(step(6), 0, "stack after the frames")
  eq(hits, 101, "the last value of the call is kept")
  -- A sleep holds back the callback behind it (frames are capped at 40 ms).
  local later = false
  q:AddAction(SLB.CSleepAction(1.5))
  q:AddAction(SLB.CCallbackAction(function() later = true end))
  step(30, 40)
  eq(later, false, "held back")
  step(10, 40)
  eq(later, true, "after 1.5 s")
  -- Made inside a coroutine, run on the main state.
  local co = coroutine.create(function() return SLB.CCallbackAction(function() hits = hits + 1000 end) end)
  local ok, made = coroutine.resume(co)
  eq(ok, true, "resumed")
  q:AddAction(made)
  step(1)
  eq(hits, 1101, "coroutine's callback")
  -- A queue owns what it is given and deletes it when it is done.
  local once = SLB.CSleepAction(0)
  q:AddAction(once)
  has(E(q.AddAction, q, once), "belongs to a queue already")
  step(3)
  has(E(q.AddAction, q, once), "has been deleted")
  -- Frame callbacks stay the host's and never go to a queue.
  local anim = SLB.CAnimatedObject("anim")
  local callback = SLB.CCallbackAction(function() end)
  anim:SetCallback(2, callback)
  has(E(q.AddAction, q, callback), "is a frame callback")
  has(E(anim.SetCallback, anim, 2, nil), "Expected object of type CCallbackAction at #3")
  local queued = SLB.CCallbackAction(function() end)
  q:AddAction(SLB.CSleepAction(5))
  q:AddAction(queued)
  has(E(anim.SetCallback, anim, 3, queued), "belongs to a queue")
end

function sections.walks()
  -- A callback that stops and changes its own queue, then one that destroys it.
  hits = 0
  local q = g_ActionHelper:CreateActionsQueue()
  g_Scene:AddChild(q)
  q:AddAction(SLB.CCallbackAction(function()
    q:Stop()
    q:AddAction(SLB.CCallbackAction(function() hits = hits + 1 end))
  end))
  step(2)
  eq(hits, 1, "added after a stop")
  q:AddAction(SLB.CCallbackAction(function() q:Destroy() end))
  q:AddAction(SLB.CCallbackAction(function() hits = -100 end))
  step(2)
  eq(hits, 1, "nothing runs after the queue's Destroy")
  has(E(q.Stop, q), "has been deleted")
  -- A callback that takes its own queue out of the tree and destroys it.
  local q3 = g_ActionHelper:CreateActionsQueue()
  g_Scene:AddChild(q3)
  q3:AddAction(SLB.CCallbackAction(function()
    q3:GetParent():RemoveChild(q3)
    q3:Destroy()
  end))
  q3:AddAction(SLB.CCallbackAction(function() hits = -10 end))
  step(3)
  eq(hits, 1, "nothing runs after the parentless queue's Destroy")
  has(E(q3.Stop, q3), "has been deleted")
  -- A callback that empties the scene, its own queue included, in the
  -- middle of the scene's walk.
  local q2 = g_ActionHelper:CreateActionsQueue()
  g_Scene:AddChild(q2)
  local kid = SLB.CBaseObject("kid2")
  g_Scene:AddChild(kid)
  q2:AddAction(SLB.CCallbackAction(function() g_Scene:RemoveAllChilds() end))
  q2:AddAction(SLB.CCallbackAction(function() hits = -1 end))
  step(2)
  eq(hits, 1, "the rest of the emptied queue never runs")
  has(E(kid.GetId, kid), "has been deleted")
  has(E(q2.Stop, q2), "has been deleted")
  eq(g_Scene:GetId(), "probe", "the scene itself stays")
end

function sections.collector()
  for _ = 1, 3 do
    g_Scene:AddChild(SLB.CBaseObject("kid"))
  end
  local made = SLB.CBaseObject("made")
  g_Scene:AddChild(made)
  made = nil
  collectgarbage("collect")
  collectgarbage("collect")
  eq(g_Scene:GetChild("kid", false):GetId(), "kid", "tree keeps its children")
  eq(g_Scene:GetChild("made", false):GetId(), "made", "made object kept")
  local o = SLB.CBaseObject("o")
  for _ = 1, 100000 do
    local p = o:GetPosition()
    local c = o:GetColor()
  end
  collectgarbage("collect")
  eq(o:GetId(), "o", "object after collecting its copies")
end

function sections.globals()
  for _, name in ipairs {"g_ActionHelper", "g_GuiHelper", "g_TimeManager", "g_SoundManager", "g_Random", "g_Scene"} do
    eq(type(_G[name]), "userdata", name)
  end
  eq(g_Random:RandI(3, 4), 3, "RandI")
  eq(g_Random:RandI(5, 5), 5, "RandI of an empty range")
  eq(g_Random:RandF(2, 2), 2, "RandF")
  eq(type(g_Random:RandB()), "boolean", "RandB")
  local t1 = g_TimeManager:ReadTimer()
  assert(g_TimeManager:ReadTimer() >= t1, "timer goes back")
  g_SoundManager:Play("no_such")
  g_SoundManager:Stop("no_such")
  local names = {
    "CActionQueue", "VOID_CALLBACK", "CActionHelper", "CBaseAction", "CCallbackAction", "CHideAction",
    "CShowAction", "CSleepAction", "CMoveByAction", "CMoveToAction", "CMoveToBezierAction", "CScaleByAction",
    "CScaleToAction", "CPlayVideoAction", "CBaseObject", "CAnimatedObject", "CParticleObject",
    "CGraphicsObject", "CClip", "CGUILuaHelper", "CBaseScene", "CTimeManager", "CSoundManager", "CRandom",
    "Vector", "FloatColor", "Color", "Event",
  }
  local all = SLB.allTypes()
  local count = 0
  for _ in pairs(all) do
    count = count + 1
  end
  eq(count, #names, "allTypes")
  for _, name in ipairs(names) do
    eq(SLB.type(SLB[name]), name, name)
    eq(all[name], SLB[name], "allTypes " .. name)
  end
  local env = {}
  SLB.using(env)
  eq(env.Vector, SLB.Vector, "using")
  -- Engine objects made by scripts and services they make live with the host.
  local sounds = SLB.CSoundManager()
  sounds:Play("no_such")
  SLB.CTimeManager():ReadTimer()
  SLB.CActionHelper():CreateActionsQueue():AddAction(SLB.CSleepAction(1))
  SLB.CParticleObject("p"):Shoot(3)
  SLB.CBaseScene("bare"):DispatchEvent(SLB.Event("x", nil), nil)
end

-- Last: without the manager in the registry nothing is found, and nothing
-- reads through a missing record.
function sections.manager()
  local registry = debug.getregistry()
  local manager = registry["SLB::Manager"]
  local o = SLB.CBaseObject("o")
  local Vector = SLB.Vector
  registry["SLB::Manager"] = {}
  local ok, message = pcall(function()
    has(E(Vector, 1, 2, 3), "Class SLB::TypeID<class QOR::Vector>::Name is not avaliable! ")
    has(E(o.GetId, o), "Unknown class SLB::TypeID<class QOR::CBaseObject>::Name")
    eq(SLB.Color, nil, "no classes by name")
  end)
  registry["SLB::Manager"] = manager
  assert(ok, message)
  eq(o:GetId(), "o", "found again")
end

local order = {
  "construction", "lookup", "coercion", "dispatch", "refusals", "deleted", "callbacks", "walks", "collector",
  "globals", "manager",
}
for _, name in ipairs(order) do
  local ok, message = pcall(sections[name])
  if not ok then
    error(name .. ": " .. tostring(message), 0)
  end
end

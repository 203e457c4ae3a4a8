local victim = SLB.CBaseObject("v")
local victims = {}
for i = 1, 50 do victims[i] = SLB.CBaseObject("v" .. i) end
for i = 1, 50 do setmetatable({}, {__gc = function() victims[i]:Destroy() end}) end
setmetatable({}, {__gc = function() victim:Destroy() end})
local errors = 0
for i = 1, 200 do
  local ok = pcall(function()
    local p = victim:GetPosition()
    local c = victims[(i % 50) + 1]:GetColor()
    victims[(i % 50) + 1]:GetId()
  end)
  if not ok then errors = errors + 1 end
end
local o = SLB.CBaseObject("o")
o:AddChild(CMoveTo)
local q = g_ActionHelper:CreateActionsQueue()
g_Scene:AddChild(q)
local x = SLB.CBaseObject("x"); g_Scene:AddChild(x)
local q2 = g_ActionHelper:CreateActionsQueue(); x:AddChild(q2)
q2:AddAction(SLB.CCallbackAction(function() x:GetParent():RemoveChild(x); x:Destroy(); q2:Stop() end))
q:AddAction(SLB.CCallbackAction(function() q:GetParent():RemoveChild(q); q:Destroy() end))

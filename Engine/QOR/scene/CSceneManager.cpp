/*
 * Creates scenes by name from registered creators, keeps them under one root object and tracks
 * them in m_Scenes until their destructors report back through OnSceneDeleted. Closing takes two
 * steps: CloseScene marks a scene destroyed, and a later Update lets the root delete it, logs its
 * name and releases unused resources. Init and OnClose are scene code that may close or delete
 * scenes, so the map is searched again after those calls before the scene pointer is used.
 */
#include "QOR/scene/CSceneManager.h"

#include "QOR/actions/CActionHelper.h"
#include "QOR/core/Log.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/resource/CResourceManager.h"
#include "QOR/scene/CBaseScene.h"
#include "QOR/tween/CTweenManager.h"

#include <algorithm>

namespace QOR
{
namespace
{
const int kKeyR = 82;
const int kKeyShift = 16;
} // namespace

CSceneManager::CSceneManager() : m_Root(new CContainerObject("ScenesContainer")) {}

void CSceneManager::SetServices(CTweenManager* tweens, CActionHelper* actions, CResourceManager* resources)
{
    m_Tweens = tweens;
    m_Actions = actions;
    m_Resources = resources;
}

void CSceneManager::SetReloadSettings(std::function<void()> reload)
{
    m_ReloadSettings = std::move(reload);
}

CSceneManager::~CSceneManager()
{
    // The back pointers are cut first, so the scenes' destructors do not call OnSceneDeleted on a
    // manager that is being destroyed.
    for (auto& entry : m_Scenes)
        entry.second->m_Manager = nullptr;
    m_Scenes.clear();
    delete m_Root;
}

void CSceneManager::DestroyScenes()
{
    CBaseObject::DeleteDestroyedOrphans();
    m_Root->RemoveAllChilds();
    // Scenes still waiting to join the root.
    while (!m_Root->GetPendingChildren().empty())
    {
        // Read afresh each round, so no iterator is held across the deletion.
        CBaseObject* pending = m_Root->GetPendingChildren().front();
        m_Root->RemoveChild(pending);
        delete pending;
    }
    // The destructors run above have filled this list; clearing it keeps the next Update from
    // reporting those scenes.
    m_DestroyedScenes.clear();
}

void CSceneManager::OnSceneDeleted(CBaseScene* scene)
{
    for (auto it = m_Scenes.begin(); it != m_Scenes.end();)
    {
        // Matched by pointer, so a newer scene stored under the same name is left alone.
        if (it->second == scene)
        {
            m_DestroyedScenes.push_back(it->first);
            it = m_Scenes.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

// Running tweens go without their callbacks; action queues end with their scenes.
void CSceneManager::DropRunningAnimations()
{
    if (m_Tweens)
        m_Tweens->Clear();
    if (m_Actions)
        m_Actions->ClearQueues();
}

void CSceneManager::ShowScene(const std::string& name)
{
    if (m_Root->GetChild(name, false))
    {
        CBaseObject* found = GetScene(name);
        if (found->GetParent())
            found->GetParent()->MoveChildToFront(found);
        else
            found->BringForward();
        // The lookup covers the root's children, not m_Scenes, so it may find an object that is no
        // scene; that one is only brought forward.
        if (CBaseScene* scene = dynamic_cast<CBaseScene*>(found))
            scene->Init();
        return;
    }
    auto creator = m_Factory.m_Creators.find(name);
    CBaseScene* scene = creator == m_Factory.m_Creators.end() ? nullptr : creator->second->Create();
    if (!scene)
    {
        m_Root->AddChild(nullptr);
        return;
    }
    scene->m_Manager = this;
    // Entered in the map before Init, so that a CloseScene call made from within Init can find it.
    m_Scenes[name] = scene;
    m_Root->AddChild(scene);
    scene->Init();
    // Init may have closed and deleted it already, or closed it and shown
    // another scene: a closed scene is not the one shown.
    auto shown = m_Scenes.find(name);
    // The order matters: a scene deleted during Init is gone from the map, and one replaced under
    // the same name differs by pointer, so IsDead is called only on a scene that still exists.
    if (shown == m_Scenes.end() || shown->second != scene || scene->IsDead())
        return;
    scene->SetName(name);
    if (m_SceneListener)
        m_SceneListener(scene);
}

CBaseObject* CSceneManager::GetScene(const std::string& name)
{
    CBaseObject* scene = m_Root->GetChild(name, false);
    if (!scene)
        LogInfo("Scene not found! %s", name.c_str());
    return scene;
}

void CSceneManager::CloseScene(const std::string& name)
{
    // Runs before the lookup, so animations are dropped even when no scene of that name is open.
    DropRunningAnimations();
    auto it = m_Scenes.find(name);
    if (it == m_Scenes.end())
        return;
    CBaseScene* scene = it->second;
    scene->OnClose();
    // OnClose may have deleted it.
    it = m_Scenes.find(name);
    if (it == m_Scenes.end() || it->second != scene)
        return;
    scene->Destroy();
}

int CSceneManager::Update()
{
    CBaseObject::DeleteDestroyedOrphans();
    int result = m_Root->Update();
    if (m_DestroyedScenes.empty())
        return result;
    std::vector<std::string> destroyed;
    // Swapping empties the member, so each name is logged once and the next frame starts with a
    // fresh list.
    destroyed.swap(m_DestroyedScenes);
    for (const std::string& name : destroyed)
        LogInfo("Scene destroyed %s", name.c_str());
    ReleaseUnusedResources();
    return result;
}

void CSceneManager::OnKeyDown(int key)
{
    // The scenes see the key first; Shift+R is considered only when the root returns 0.
    if (m_Root->OnKeyDown(key) != 0 || key != kKeyR)
        return;
    if (GetEngineKeyState(kKeyShift) == 1)
        RestartScenes();
}

void CSceneManager::ReleaseUnusedResources()
{
    if (m_Resources)
        m_Resources->ReleaseUnused();
}

void CSceneManager::RestartScenes()
{
    if (m_ReloadSettings)
    {
        // The cache would otherwise hand back the files as first read.
        ReleaseUnusedResources();
        m_ReloadSettings();
    }
    DropRunningAnimations();
    // A copy, because Init may change the map during the loop. It runs in reverse name order: with
    // "a", "b" and "c" open, the scenes restart as c, b, a.
    std::vector<std::pair<std::string, CBaseScene*>> scenes(m_Scenes.rbegin(), m_Scenes.rend());
    for (const auto& entry : scenes)
    {
        // An earlier scene's Init may have closed this one.
        auto it = m_Scenes.find(entry.first);
        if (it == m_Scenes.end() || it->second != entry.second)
            continue;
        CBaseScene* scene = entry.second;
        // The id is taken before Init and given back through SetName afterwards, whatever name
        // Init left.
        std::string name = scene->GetId();
        scene->Init();
        if (m_Scenes.count(entry.first) == 0)
            continue;
        scene->SetName(name);
        scene->DispatchEvent(Event("debug_restart", 0), nullptr);
    }
    ReleaseUnusedResources();
    if (m_SceneListener)
        m_SceneListener(m_Scenes.empty() ? nullptr : m_Scenes.rbegin()->second);
}
} // namespace QOR

#pragma once
#include "QOR/scene/SceneFactory.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace QOR
{
class CActionHelper;
class CBaseObject;
class CBaseScene;
class CContainerObject;
class CResourceManager;
class CTweenManager;

// Makes scenes by name, keeps every open scene under one root object
// ("ScenesContainer", owned here; the root owns the scenes) and closes them.
// A closed scene is deleted by the root's next update; the map of scenes
// forgets a scene whenever it is deleted, by whatever path.
//
// The engine drives it: Update once a frame, then GetRoot()->Draw(); window
// input goes to GetRoot()->OnMouseMove/OnMouseDown/OnMouseUp/OnKeyUp and to
// OnKeyDown here (which also handles Shift+R).
class CSceneManager
{
public:
    CSceneManager();
    ~CSceneManager();
    CSceneManager(const CSceneManager&) = delete;
    CSceneManager& operator=(const CSceneManager&) = delete;

    // Handed over by the owner, all observed: the tweens and action queues
    // dropped when a scene closes or restarts, and the cache released after
    // scenes go. Any may be null; that step is then skipped.
    void SetServices(CTweenManager* tweens, CActionHelper* actions, CResourceManager* resources);
    // Run by Shift+R before the scenes restart (the engine reads its
    // configuration and strings again); without one nothing is reloaded.
    void SetReloadSettings(std::function<void()> reload);

    // A name already registered keeps its first creator.
    template <class T> void RegisterScene(const std::string& name)
    {
        if (m_Factory.m_Creators.find(name) == m_Factory.m_Creators.end())
            m_Factory.m_Creators.emplace(name, std::make_unique<sceneCreator<T>>());
    }

    // Brings an open scene to the top and runs its Init again, or makes it.
    void ShowScene(const std::string& name);
    // The root's child of that name, or null with "Scene not found! %s".
    CBaseObject* GetScene(const std::string& name);
    // Drops every running animation, then marks the scene dead (a scene not
    // yet in the root is deleted by the root's next update too).
    void CloseScene(const std::string& name);
    void OnKeyDown(int key);
    int Update();

    // Told of the scene made last by ShowScene and, after Shift+R, of the
    // last scene by name (null when none is left): the scripts' "g_Scene".
    void SetSceneListener(std::function<void(CBaseScene*)> listener)
    {
        m_SceneListener = std::move(listener);
    }

    CContainerObject* GetRoot() const { return m_Root; }
    // Deletes every scene now (the root stays); for an owner whose services
    // the scenes use go before the manager does.
    void DestroyScenes();
    // The scenes made here by the names they were shown with (not owning).
    const std::map<std::string, CBaseScene*>& GetScenes() const { return m_Scenes; }

private:
    friend class CBaseScene;
    void OnSceneDeleted(CBaseScene* scene);
    // Shift+R: every open scene set up again in place.
    void RestartScenes();
    // Every running tween and queued action list ends here (closing and restarting).
    void DropRunningAnimations();
    void ReleaseUnusedResources();

    std::map<std::string, CBaseScene*> m_Scenes;
    std::vector<std::string> m_DestroyedScenes; // deleted since the last Update
    CContainerObject* m_Root;
    SceneFactory m_Factory;
    CTweenManager* m_Tweens = nullptr;
    CActionHelper* m_Actions = nullptr;
    CResourceManager* m_Resources = nullptr;
    std::function<void()> m_ReloadSettings;
    std::function<void(CBaseScene*)> m_SceneListener;
};
} // namespace QOR

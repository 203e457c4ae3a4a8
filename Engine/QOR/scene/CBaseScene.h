#pragma once
#include "QOR/gui/CBaseObject.h"

namespace QOR
{
class CSceneManager;

// A whole screen, made by name through the scene manager and owned by its
// scenes container. Init runs each time the scene is shown, OnClose when it
// is closed; the scene is deleted by the container one update later.
class CBaseScene : public CBaseObject
{
public:
    explicit CBaseScene(const std::string& name) : CBaseObject(name) {}
    // Tells the manager that made it, so the manager never keeps a freed scene.
    ~CBaseScene() override;

    virtual void Init() {}
    virtual void OnClose() {}

private:
    friend class CSceneManager;
    CSceneManager* m_Manager = nullptr;
};
} // namespace QOR

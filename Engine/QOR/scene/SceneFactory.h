#pragma once
#include <map>
#include <memory>
#include <new>
#include <string>

namespace QOR
{
class CBaseScene;

class abstractSceneCreator
{
public:
    virtual ~abstractSceneCreator() = default;
    // A new scene named "_unnamed scene", or null when allocation fails.
    virtual CBaseScene* Create() = 0;
};

template <class T> class sceneCreator : public abstractSceneCreator
{
public:
    CBaseScene* Create() override { return new (std::nothrow) T("_unnamed scene"); }
};

// Scene names -> creators; owns the creators.
class SceneFactory
{
public:
    virtual ~SceneFactory() = default;

    std::map<std::string, std::unique_ptr<abstractSceneCreator>> m_Creators;
};
} // namespace QOR

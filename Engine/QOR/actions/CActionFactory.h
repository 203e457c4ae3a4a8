#pragma once
#include <map>
#include <memory>
#include <string>

namespace QOR
{
class CBaseAction;

class __abstractActionCreator
{
public:
    virtual ~__abstractActionCreator() = default;
    virtual void Prepare() {}
    // A new action of the creator's class, to be filled by its LoadFromXml.
    virtual CBaseAction* Create() = 0;
};

template <class T> class __actionCreator : public __abstractActionCreator
{
public:
    CBaseAction* Create() override { return new T(); }
};

// Action element names -> creators; owned by the engine object. Owns its creators.
class CActionFactory
{
public:
    CActionFactory();
    ~CActionFactory();
    CActionFactory(const CActionFactory&) = delete;
    CActionFactory& operator=(const CActionFactory&) = delete;

    // A name already registered keeps its first creator.
    template <class T> void RegisterAction(const std::string& name)
    {
        if (m_Creators.find(name) == m_Creators.end())
            m_Creators.emplace(name, std::make_unique<__actionCreator<T>>());
    }
    // Null for a name that is not registered.
    __abstractActionCreator* GetCreator(const std::string& name) const;

private:
    std::map<std::string, std::unique_ptr<__abstractActionCreator>> m_Creators;
};
} // namespace QOR

#pragma once
#include <map>
#include <memory>
#include <new>
#include <string>

namespace QOR
{
class CBaseObject;

class __abstractGuiCreator
{
public:
    virtual ~__abstractGuiCreator() = default;
    // A new object named "UnnamedObject", or null when allocation fails.
    virtual CBaseObject* Create() = 0;
};

template <class T> class __guiCreator : public __abstractGuiCreator
{
public:
    CBaseObject* Create() override { return new (std::nothrow) T("UnnamedObject"); }
};

// Layout "type" names -> creators; owned by the engine object. Owns its creators.
//
// Adding a widget type: the engineer who builds the class includes its header
// in CGuiFactory.cpp and adds one RegisterType line at its place in the
// constructor's list (the place keeps the list in its documented order; the
// map itself does not depend on it). Game types are registered at start-up
// with g_Engine->m_GuiFactory.RegisterType<T>("name").
class CGuiFactory
{
public:
    CGuiFactory();
    ~CGuiFactory();
    CGuiFactory(const CGuiFactory&) = delete;
    CGuiFactory& operator=(const CGuiFactory&) = delete;

    // A name already registered keeps its first creator.
    template <class T> void RegisterType(const std::string& name)
    {
        if (m_Creators.find(name) == m_Creators.end())
            m_Creators.emplace(name, std::make_unique<__guiCreator<T>>());
    }

    // Null for a name that is not registered.
    __abstractGuiCreator* GetCreator(const std::string& name) const;
    bool IsRegistered(const std::string& name) const { return m_Creators.count(name) != 0; }

private:
    std::map<std::string, std::unique_ptr<__abstractGuiCreator>> m_Creators;
};
} // namespace QOR

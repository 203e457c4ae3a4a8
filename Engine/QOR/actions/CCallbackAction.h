#pragma once
#include "QOR/actions/CBaseAction.h"

namespace QOR
{
// Calls a function when it starts: kind 0 with its user data, kind 1 with the
// user data and an object. Cannot be read from XML.
class CCallbackAction : public CBaseAction
{
public:
    typedef void (*Function)(void* userData);
    typedef void (*ObjectFunction)(void* userData, CBaseObject* object);

    CCallbackAction(void* userData, Function function) : m_Function(function), m_UserData(userData) {}
    CCallbackAction(CBaseObject* object, void* userData, ObjectFunction function)
        : m_ObjectFunction(function), m_ObjectUserData(userData), m_Object(object), m_Kind(1)
    {
    }
    bool LoadFromXml(pugi::xml_node node) override;
    void Start() override;
    int GetKind() const { return m_Kind; }

private:
    Function m_Function = nullptr;
    void* m_UserData = nullptr;
    ObjectFunction m_ObjectFunction = nullptr;
    void* m_ObjectUserData = nullptr;
    CBaseObject* m_Object = nullptr;
    int m_Kind = 0;
};
} // namespace QOR

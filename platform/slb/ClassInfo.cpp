/*
 * Stores a bound type's methods and properties by name and looks them up, first in the type's own
 * record, then in its direct bases.
 */
#include "slb/ClassInfo.h"

namespace SLB
{
void ClassInfo::AddMethod(const std::string& name, std::unique_ptr<FuncCall> method)
{
    // Replacing an entry destroys the earlier record, so a pointer a lookup returned for it
    // dangles.
    m_Methods[name] = std::move(method);
}

void ClassInfo::AddProperty(const std::string& name, std::unique_ptr<PropertyBase> property)
{
    m_Properties[name] = std::move(property);
}

FuncCall* ClassInfo::FindOwnMethod(const std::string& name) const
{
    auto it = m_Methods.find(name);
    return it == m_Methods.end() ? nullptr : it->second.get();
}

FuncCall* ClassInfo::FindMethod(const std::string& name, ClassInfo** where)
{
    if (FuncCall* own = FindOwnMethod(name))
    {
        if (where)
            *where = this;
        return own;
    }
    // Bases are visited in ascending id: if ids 3 and 7 both hold the name, 3 answers. A base's
    // own bases are not searched.
    for (auto& base : m_Bases)
    {
        if (FuncCall* inherited = base.second->FindOwnMethod(name))
        {
            if (where)
                *where = base.second;
            return inherited;
        }
    }
    return nullptr;
}

PropertyBase* ClassInfo::FindProperty(const std::string& name)
{
    auto own = m_Properties.find(name);
    if (own != m_Properties.end())
        return own->second.get();
    for (auto& base : m_Bases)
    {
        auto it = base.second->m_Properties.find(name);
        if (it != base.second->m_Properties.end())
            return it->second.get();
    }
    return nullptr;
}
} // namespace SLB

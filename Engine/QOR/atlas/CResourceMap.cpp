#include "QOR/atlas/CResourceMap.h"

namespace QOR
{
std::string CResourceMap::GetRealPath(const std::string& path) const
{
    auto it = m_Map.find(path);
    return it == m_Map.end() ? path : it->second;
}
} // namespace QOR

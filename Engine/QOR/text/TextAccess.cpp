/*
 * Each accessor returns the engine's own member while g_Engine is set, and otherwise a
 * function-local static built on first use; nothing is copied between the two.
 */
#include "QOR/text/TextAccess.h"

#include "QOR/engine/CGameEngine.h"

namespace QOR
{
CFontManager& GetEngineFontManager()
{
    if (g_Engine)
        return g_Engine->m_FontManager;
    static CFontManager detached;
    return detached;
}

CStringTable& GetEngineStringTable()
{
    if (g_Engine)
        return g_Engine->m_StringTable;
    static CStringTable detached;
    return detached;
}

std::wstring& GetEngineTypedText()
{
    if (g_Engine)
        return g_Engine->m_TypedText;
    static std::wstring detached;
    return detached;
}
} // namespace QOR

#pragma once
#include <string>

namespace QOR
{
class CFontManager;
class CStringTable;

// The engine's font manager and string table; without an engine (tools,
// unit tests) one detached instance of each for the process.
CFontManager& GetEngineFontManager();
CStringTable& GetEngineStringTable();
// The text of the last key press, which the window procedure sets; a
// detached one without an engine.
std::wstring& GetEngineTypedText();
} // namespace QOR

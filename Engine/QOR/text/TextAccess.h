#pragma once

namespace QOR
{
class CFontManager;
class CStringTable;

// The engine's font manager and string table; without an engine (tools,
// unit tests) one detached instance of each for the process.
CFontManager& GetEngineFontManager();
CStringTable& GetEngineStringTable();
} // namespace QOR

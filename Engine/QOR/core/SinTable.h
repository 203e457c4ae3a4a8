#pragma once

namespace QOR
{
extern float g_SinTable[4096];

// Fills g_SinTable; the engine's Init calls it before anything draws.
void InitSinTable();

// Table lookups for an angle in radians (about 0.088 degree steps).
float TableSin(float radians);
float TableCos(float radians);
} // namespace QOR

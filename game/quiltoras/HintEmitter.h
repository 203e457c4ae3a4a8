#pragma once
#include <string>

namespace QOR
{
class CEmmiter;
class CGraphicsObject;
} // namespace QOR

namespace quiltoras
{
// Sets an emitter up from an emitter description file. With a target picture
// the particles are born only on its opaque pixels and their number follows
// its area ("hint_particle_count_miltiplier" pixels a particle, at least
// 100); without one the file's "count" is used. Each missing part of the
// file says so and leaves the emitter's value as it was. A missing file sets
// up an empty pool.
void SetupHintEmitter(const std::string& path, QOR::CEmmiter* emitter, QOR::CGraphicsObject* target);
} // namespace quiltoras

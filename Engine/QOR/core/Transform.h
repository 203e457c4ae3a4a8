#pragma once
#include "QOR/core/Vector.h"

namespace QOR
{
// The placement record inside every screen object. parent points at the
// parent object's Transform and is valid while the object is in that parent.
struct Transform
{
    Vector hotSpot;     // pivot inside the object's own size box
    float angle = 0.0f; // radians
    Vector scale{1.0f, 1.0f, 1.0f};
    Vector position; // relative to the parent
    const Transform* parent = nullptr;

    // This transform composed with all its ancestors; the result has no parent.
    static Transform GetWorldTransform(const Transform& t);
};
} // namespace QOR

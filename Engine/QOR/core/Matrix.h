#pragma once
#include "QOR/core/Transform.h"

namespace QOR
{
// 2D affine matrix on row vectors: x' = x*a + y*c + tx, y' = x*b + y*d + ty.
struct Matrix
{
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    void SetIdentity() { *this = Matrix(); }
    void SetTransform(const Transform& t);
    void Translate(float x, float y)
    {
        tx += x;
        ty += y;
    }
    void Rotate(float angle);
    void Scale(float sx, float sy);
    Vector Apply(const Vector& v) const
    {
        return Vector(v.x * a + v.y * c + tx, v.x * b + v.y * d + ty, v.z);
    }
};
} // namespace QOR

/*
 * A plain value type of three floats. Operators work component by component and return a new
 * vector; Normalize alone changes the object in place. Length, dot product and equality all
 * include z, so purely 2D values should leave it at zero.
 */
#pragma once
#include <cmath>

namespace QOR
{
// Positions, sizes, scales and offsets; z is carried but the 2D code ignores it.
class Vector
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector() = default;
    Vector(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    Vector(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float GetLength() const { return std::sqrt(x * x + y * y + z * z); }
    // Scales to length 1, as (3,4,0) becomes (0.6,0.8,0). A zero vector stays as it is, since
    // dividing would give NaN.
    void Normalize()
    {
        float length = GetLength();
        if (length == 0.0f)
            return;
        x /= length;
        y /= length;
        z /= length;
    }
    float DotProduct(const Vector& v) const { return x * v.x + y * v.y + z * v.z; }

    Vector operator+(const Vector& v) const { return Vector(x + v.x, y + v.y, z + v.z); }
    Vector operator-(const Vector& v) const { return Vector(x - v.x, y - v.y, z - v.z); }
    Vector operator/(const Vector& v) const { return Vector(x / v.x, y / v.y, z / v.z); }
    Vector operator+(float s) const { return Vector(x + s, y + s, z + s); }
    Vector operator-(float s) const { return Vector(x - s, y - s, z - s); }
    Vector operator/(float s) const { return Vector(x / s, y / s, z / s); }
    // Compares exactly, without a tolerance, so results of different calculations may differ by
    // rounding.
    bool operator==(const Vector& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector& v) const { return !(*this == v); }
};
} // namespace QOR

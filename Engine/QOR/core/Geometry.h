#pragma once
#include "QOR/core/Vector.h"

#include <string>
#include <vector>

namespace QOR
{
// Quadrant winding count; fewer than three corners is never inside. z is ignored.
bool IsPointInPolygon(const Vector& point, const std::vector<Vector>& corners);
// Quadratic Bezier; t of exactly 0 or 1 returns the end point whole.
Vector GetBezierPoint(const Vector& p0, const Vector& p1, const Vector& p2, float t);
// Empty parts are dropped: "a  b " gives two parts, "" none.
std::vector<std::string> SplitString(const std::string& text, char delimiter);
} // namespace QOR

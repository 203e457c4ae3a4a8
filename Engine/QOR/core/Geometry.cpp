/*
 * Geometry and text helpers that keep no state. The polygon test follows the corners' directions
 * as seen from the point and counts net crossings of the ray towards positive x, so either corner
 * order works.
 */
#include "QOR/core/Geometry.h"

namespace QOR
{
namespace
{
// Numbers the quadrants 0 to 3 in the direction from +x to +y; an offset of zero counts as
// positive.
int Quadrant(float dx, float dy)
{
    if (dx >= 0.0f)
        return dy >= 0.0f ? 0 : 3;
    return dy >= 0.0f ? 1 : 2;
}
} // namespace

bool IsPointInPolygon(const Vector& p, const std::vector<Vector>& corners)
{
    if (corners.size() < 3)
        return false;
    // Starting from the last corner closes the outline, so callers need not repeat the first one.
    float pdx = corners.back().x - p.x;
    float pdy = corners.back().y - p.y;
    int prevQuadrant = Quadrant(pdx, pdy);
    int count = 0;
    for (const Vector& corner : corners)
    {
        float dx = corner.x - p.x;
        float dy = corner.y - p.y;
        int quadrant = Quadrant(dx, dy);
        switch (quadrant - prevQuadrant)
        {
        // Quadrant 3 to 0 crosses the ray forwards. Around (1,1), the square (0,0), (2,0), (2,2),
        // (0,2) does so once, giving count 1.
        case -3:
            ++count;
            break;
        case 3:
            --count;
            break;
        // A jump to the opposite quadrant is ambiguous, so the sign of the cross product tells
        // which way the edge passed the point.
        case -2:
            if (dy * pdx >= dx * pdy)
                ++count;
            break;
        case 2:
            if (dy * pdx < dx * pdy)
                --count;
            break;
        default:
            break;
        }
        prevQuadrant = quadrant;
        pdx = dx;
        pdy = dy;
    }
    return count != 0;
}

Vector GetBezierPoint(const Vector& p0, const Vector& p1, const Vector& p2, float t)
{
    if (t == 0.0f)
        return p0;
    if (t == 1.0f)
        return p2;
    float u = 1.0f - t;
    return Vector(u * u * p0.x + 2.0f * t * u * p1.x + t * t * p2.x,
                  u * u * p0.y + 2.0f * t * u * p1.y + t * t * p2.y, 0.0f);
}

std::vector<std::string> SplitString(const std::string& text, char delimiter)
{
    std::vector<std::string> parts;
    std::string current;
    for (char ch : text)
    {
        if (ch != delimiter)
        {
            current += ch;
            continue;
        }
        if (!current.empty())
            parts.push_back(current);
        current.clear();
    }
    if (!current.empty())
        parts.push_back(current);
    return parts;
}
} // namespace QOR

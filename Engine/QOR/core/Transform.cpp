/*
 * Composes a transform with its ancestors by recursing to the root first, then applying each
 * parent's world placement on the way back. The parent chain must therefore end in null.
 */
#include "QOR/core/Transform.h"

#include "QOR/core/SinTable.h"

namespace QOR
{
Transform Transform::GetWorldTransform(const Transform& t)
{
    Transform result = t;
    if (!t.parent)
    {
        result.parent = nullptr;
        return result;
    }
    Transform p = GetWorldTransform(*t.parent);
    result.parent = t.parent;
    result.angle = t.angle + p.angle;
    result.scale.x = t.scale.x * p.scale.x;
    result.scale.y = t.scale.y * p.scale.y;
    float x = t.position.x * p.scale.x + p.position.x;
    float y = t.position.y * p.scale.y + p.position.y;
    // The scaled offset is turned about the parent's world position. Under a parent at (10,0)
    // turned a quarter, a child at (5,0) lands near (10,5).
    if (p.angle != 0.0f)
    {
        float sn = TableSin(p.angle);
        float cs = TableCos(p.angle);
        float dx = x - p.position.x;
        float dy = y - p.position.y;
        x = p.position.x + dx * cs - dy * sn;
        y = p.position.y + dy * cs + dx * sn;
    }
    result.position.x = x;
    result.position.y = y;
    return result;
}
} // namespace QOR

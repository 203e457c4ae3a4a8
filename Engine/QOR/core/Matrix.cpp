/*
 * Builds a 2D placement matrix by appending steps, each acting on the result of those before it.
 */
#include "QOR/core/Matrix.h"

#include "QOR/core/SinTable.h"

namespace QOR
{
void Matrix::SetTransform(const Transform& t)
{
    // The order matters: with the hot spot moved to the origin first, scaling and turning leave it
    // fixed, and it lands exactly on position.
    SetIdentity();
    Translate(-t.hotSpot.x, -t.hotSpot.y);
    Scale(t.scale.x, t.scale.y);
    if (t.angle != 0.0f)
        Rotate(t.angle);
    Translate(t.position.x, t.position.y);
}

void Matrix::Rotate(float angle)
{
    float sn = TableSin(angle);
    float cs = TableCos(angle);
    auto turn = [sn, cs](float& x, float& y)
    {
        float nx = x * cs - y * sn;
        float ny = x * sn + y * cs;
        x = nx;
        y = ny;
    };
    turn(a, b);
    turn(c, d);
    turn(tx, ty);
}

void Matrix::Scale(float sx, float sy)
{
    a *= sx;
    c *= sx;
    tx *= sx;
    b *= sy;
    d *= sy;
    ty *= sy;
}
} // namespace QOR

/*
 * Turns a rectangle, its texture coordinates and a transform into four vertices and two triangles.
 * Create must first give room for at least 4 vertices and 6 indices, or SetQuad does nothing. The
 * indices are written once after each Create, the vertices on every SetQuad.
 */
#include "QOR/core/CMesh.h"

#include "QOR/core/Matrix.h"

#include <cmath>
#include <utility>

namespace QOR
{
void CMesh::Create(int n, int m)
{
    vertices.assign(n > 0 ? size_t(n) : 0, MeshVertex());
    indices.assign(m > 0 ? size_t(m) : 0, 0);
    vertexCount = n > 0 ? n : 0;
    indexCount = m > 0 ? m : 0;
    // The indices were just zeroed, so the next SetQuad has to write them again.
    quadIndicesSet = false;
}

void CMesh::SetQuad(const UVRect& uvIn, const Transform& transform, const Vector& size, uint32_t color,
                    const Vector& offset)
{
    if (vertexCount < 4 || indexCount < 6)
        return;
    Transform world = Transform::GetWorldTransform(transform);
    Matrix m;
    m.SetTransform(world);
    bool mx = world.scale.x < 0.0f;
    bool my = world.scale.y < 0.0f;

    if (!quadIndicesSet)
    {
        static const uint16_t kQuad[6] = {0, 1, 2, 3, 2, 1};
        for (int i = 0; i < 6; ++i)
            indices[i] = kQuad[i];
        quadIndicesSet = true;
    }

    UVRect uv = uvIn;
    float w = size.x;
    float h = size.y;
    float sx = 0.0f;
    float sy = 0.0f;
    // A negative size flips the texture and extends the box back from the offset: height -10 at
    // offset 5 becomes height 10 starting at -5, covering -5 to 5.
    if (h < 0.0f)
    {
        h = std::fabs(h);
        std::swap(uv.vTop, uv.vBottom);
        sy = -h;
    }
    if (w < 0.0f)
    {
        w = std::fabs(w);
        std::swap(uv.uLeft, uv.uRight);
        sx = -w;
    }
    float x0 = offset.x + sx;
    float y0 = offset.y + sy;
    const Vector corners[4] = {Vector(x0, y0), Vector(x0 + w, y0), Vector(x0, y0 + h),
                               Vector(x0 + w, y0 + h)};

    // Slot order keeps the triangles' winding under a mirror.
    static const int kSlots[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {2, 3, 0, 1}, {3, 2, 1, 0}};
    // Row 0 is no mirror, 1 is x, 2 is y and 3 is both. Mirrored in x, the left corner lands on
    // the right and so goes into slot 1 instead of 0.
    const int* slot = kSlots[(mx ? 1 : 0) + (my ? 2 : 0)];
    float viewHeight = s_viewHeight;
    for (int i = 0; i < 4; ++i)
    {
        Vector p = m.Apply(corners[i]);
        MeshVertex& v = vertices[slot[i]];
        v.x = p.x;
        // With a view height of 768, layout y 100 becomes 668.
        v.y = viewHeight - p.y;
        v.color = color;
    }

    float uL = uv.uLeft, uR = uv.uRight, vT = uv.vTop, vB = uv.vBottom;
    // The corners changed slots above, so the coordinates swap as well; each corner keeps its own
    // texel and the image appears mirrored.
    if (mx)
        std::swap(uL, uR);
    if (my)
        std::swap(vT, vB);
    vertices[0].u = uL;
    vertices[0].v = vT;
    vertices[1].u = uR;
    vertices[1].v = vT;
    vertices[2].u = uL;
    vertices[2].v = vB;
    vertices[3].u = uR;
    vertices[3].v = vB;
}
} // namespace QOR

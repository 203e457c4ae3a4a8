/*
 * Checks the quad that CMesh builds from a texture rectangle, a transform, a size and an offset,
 * along with the sine table and the transform composition behind it. Layout coordinates grow
 * downward while vertex coordinates grow upward, so SetQuad flips y against the view height. The
 * fixture prepares the sine table and the view height before it creates a mesh for one quad, and
 * the helpers find a vertex by position or measure a triangle's direction.
 */
#include "QOR/core/CMesh.h"
#include "QOR/core/Matrix.h"
#include "QOR/core/SinTable.h"

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

namespace
{
using QOR::CMesh;
using QOR::Transform;
using QOR::UVRect;
using QOR::Vector;

struct MeshTest : testing::Test
{
    void SetUp() override
    {
        // The table and the view height are shared by all meshes, so they are set before a quad is
        // built. The view height of 768 is the number that the expected y values are subtracted
        // from.
        QOR::InitSinTable();
        CMesh::SetViewHeight(768.0f);
        mesh.Create(4, 6);
    }
    CMesh mesh;
    UVRect uv{0.1f, 0.2f, 0.3f, 0.4f};
};

// The (u, v) found at the vertex whose position is (x, y).
std::pair<float, float> UvAt(const CMesh& mesh, float x, float y)
{
    // Searching by position rather than by index lets the mirror test stay independent of the
    // order in which the corners are stored.
    for (int i = 0; i < 4; ++i)
        if (std::fabs(mesh.vertices[i].x - x) < 1e-3f && std::fabs(mesh.vertices[i].y - y) < 1e-3f)
            return {mesh.vertices[i].u, mesh.vertices[i].v};
    ADD_FAILURE() << "no vertex at " << x << "," << y;
    return {-1, -1};
}

// Twice the signed area of triangle (i0, i1, i2).
float Winding(const CMesh& mesh, int i0, int i1, int i2)
{
    // The sign tells the direction. For an unmirrored 20 by 10 quad, corners (0, 768), (20, 768)
    // and (0, 758) give 20 * -10 = -200.
    const QOR::MeshVertex& a = mesh.vertices[mesh.indices[i0]];
    const QOR::MeshVertex& b = mesh.vertices[mesh.indices[i1]];
    const QOR::MeshVertex& c = mesh.vertices[mesh.indices[i2]];
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST_F(MeshTest, CreateFillsDefaults)
{
    EXPECT_EQ(mesh.vertexCount, 4);
    EXPECT_EQ(mesh.indexCount, 6);
    EXPECT_FALSE(mesh.quadIndicesSet);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(mesh.vertices[i].color, 0xFFFFFFFFu);
        EXPECT_EQ(mesh.vertices[i].x, 0.0f);
    }
}

TEST_F(MeshTest, PlainQuadCornersFlipToUpwardY)
{
    Transform t;
    t.position = Vector(100, 50);
    mesh.SetQuad(uv, t, Vector(20, 10), 0x80112233u, Vector(0, 0));
    // The two triangles share the edge between vertices 1 and 2, and this order makes them wind
    // the same way.
    const uint16_t expectedIndices[6] = {0, 1, 2, 3, 2, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(mesh.indices[i], expectedIndices[i]);
    // The quad starts at (100, 50) and is 20 by 10, so its top edge lies at 768 - 50 = 718 and its
    // bottom edge at 768 - 60 = 708.
    const float xs[4] = {100, 120, 100, 120};
    const float ys[4] = {768 - 50, 768 - 50, 768 - 60, 768 - 60};
    const float us[4] = {0.1f, 0.3f, 0.1f, 0.3f};
    const float vs[4] = {0.2f, 0.2f, 0.4f, 0.4f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(mesh.vertices[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(mesh.vertices[i].y, ys[i]) << i;
        EXPECT_FLOAT_EQ(mesh.vertices[i].u, us[i]) << i;
        EXPECT_FLOAT_EQ(mesh.vertices[i].v, vs[i]) << i;
        EXPECT_EQ(mesh.vertices[i].color, 0x80112233u);
    }
}

TEST_F(MeshTest, MirrorsKeepTextureCornersAndWinding)
{
    Transform plain;
    mesh.SetQuad(uv, plain, Vector(20, 10), 0xFFFFFFFFu, Vector(0, 0));
    float w0 = Winding(mesh, 0, 1, 2), w1 = Winding(mesh, 3, 2, 1);

    struct Case
    {
        float sx, sy;
    };
    for (Case c : {Case{-1, 1}, Case{1, -1}, Case{-1, -1}})
    {
        Transform t;
        t.scale = Vector(c.sx, c.sy, 1);
        CMesh m;
        m.Create(4, 6);
        m.SetQuad(uv, t, Vector(20, 10), 0xFFFFFFFFu, Vector(0, 0));
        // A positive product means that the mirrored triangle turns the same way as the plain one,
        // which keeps it facing the same side.
        EXPECT_GT(Winding(m, 0, 1, 2) * w0, 0.0f) << c.sx << "," << c.sy;
        EXPECT_GT(Winding(m, 3, 2, 1) * w1, 0.0f) << c.sx << "," << c.sy;
        // The local corner (0, 0) keeps (uLeft, vTop) wherever it lands.
        auto corner = UvAt(m, 0.0f, 768.0f);
        EXPECT_FLOAT_EQ(corner.first, 0.1f);
        EXPECT_FLOAT_EQ(corner.second, 0.2f);
        // The opposite corner moves with the sign of the scale: with a scale of (-1, 1) it is
        // found at x = -20, y = 758, still with the right and bottom texture values.
        auto far = UvAt(m, 20.0f * c.sx, 768.0f - 10.0f * c.sy);
        EXPECT_FLOAT_EQ(far.first, 0.3f);
        EXPECT_FLOAT_EQ(far.second, 0.4f);
    }
}

TEST_F(MeshTest, NegativeHeightExtendsUpwardAndSwapsV)
{
    Transform t;
    mesh.SetQuad(uv, t, Vector(20, -10), 0xFFFFFFFFu, Vector(5, 0));
    // Local corners span y -10..0 from the offset: layout y -10 is view y 778.
    EXPECT_FLOAT_EQ(mesh.vertices[0].x, 5.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].y, 778.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].y, 768.0f);
    // The smaller layout y now comes first, so v is exchanged between the two rows and the picture
    // stays attached to its local corners. u is untouched.
    EXPECT_FLOAT_EQ(mesh.vertices[0].v, 0.4f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].v, 0.2f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].u, 0.1f);
}

TEST_F(MeshTest, FullTurnMatchesNoTurn)
{
    // Exact equality holds because zero and a full turn land on the same table entry.
    EXPECT_EQ(QOR::TableSin(0.0f), QOR::TableSin(6.2831855f));
    EXPECT_EQ(QOR::TableCos(0.0f), QOR::TableCos(6.2831855f));
    EXPECT_NEAR(QOR::TableSin(-1.0f), -std::sin(1.0f), 0.002f); // negative angles wrap
    EXPECT_NEAR(QOR::TableCos(-1.0f), std::cos(1.0f), 0.002f);
    Transform t;
    t.angle = 0.0f;
    QOR::Matrix m;
    m.SetTransform(t);
    EXPECT_EQ(m.a, 1.0f); // no rotation step, so no table rounding
    EXPECT_EQ(m.b, 0.0f);
    // Any float gives a defined table index.
    for (float a : {std::nanf(""), 1e30f, -1e30f, 3.0e9f})
    {
        QOR::TableSin(a);
        QOR::TableCos(a);
    }
}

TEST_F(MeshTest, WorldTransformComposesParentScaleTurnAndPosition)
{
    Transform parent;
    parent.position = Vector(100, 100);
    parent.scale = Vector(2, 2, 1);
    parent.angle = 1.5707964f; // a quarter turn
    Transform child;
    child.position = Vector(10, 0);
    child.parent = &parent;
    Transform w = Transform::GetWorldTransform(child);
    // The child's (10, 0) is doubled to (20, 0), turned a quarter to (0, 20) and moved by (100,
    // 100), giving (100, 120). The tolerance allows for the rounding of the sine table.
    EXPECT_NEAR(w.position.x, 100.0f, 0.05f);
    EXPECT_NEAR(w.position.y, 120.0f, 0.05f);
    EXPECT_FLOAT_EQ(w.scale.x, 2.0f);
    EXPECT_FLOAT_EQ(w.angle, 1.5707964f);
}
} // namespace

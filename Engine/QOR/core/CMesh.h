#pragma once
#include "QOR/core/DesignSize.h"
#include "QOR/core/Transform.h"

#include <cstdint>
#include <vector>

namespace QOR
{
// 24 bytes: position, packed ARGB diffuse colour, one texture coordinate pair.
struct MeshVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t color = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(MeshVertex) == 24, "the vertex layout is handed to the device as is");

// uLeft, vTop, uRight, vBottom.
struct UVRect
{
    float uLeft = 0.0f;
    float vTop = 0.0f;
    float uRight = 1.0f;
    float vBottom = 1.0f;
};

// The four-vertex quad every drawable owns. Not copyable (each drawable has
// its own); the counts always equal the arrays' sizes.
class CMesh
{
public:
    CMesh() = default;
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;

    void Create(int vertexCount, int indexCount);
    // Fills a textured quad in the renderer's upward-y space (see SetViewHeight).
    void SetQuad(const UVRect& uv, const Transform& transform, const Vector& size, uint32_t color,
                 const Vector& offset);

    std::vector<MeshVertex> vertices;
    int vertexCount = 0;
    std::vector<uint16_t> indices;
    int indexCount = 0;
    bool quadIndicesSet = false;

    // The renderer's view height, by which layout y (downward) becomes the
    // renderer's upward y. The renderer sets it whenever its view changes.
    static void SetViewHeight(float height) { s_viewHeight = height; }
    static float GetViewHeight() { return s_viewHeight; }

private:
    static inline float s_viewHeight = kDesignHeight;
};
} // namespace QOR

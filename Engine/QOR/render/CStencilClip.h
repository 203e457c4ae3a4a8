#pragma once
#include "QOR/core/CMesh.h"
#include "QOR/core/Transform.h"
#include "QOR/render/Texture.h"
#include "d3d9/d3d9.h"

#include <vector>

namespace QOR
{
class CRender;
class CTextureManager;

// Restricts drawing to rectangles: Begin, one or more AddRect, End (one
// rectangle clips with the scissor, several with the stencil buffer); the
// caller turns both tests off afterwards, or calls Restore with none.
class CStencilClip
{
public:
    // Both are observed and must outlive the clip; with no renderer nothing is
    // masked, with no texture manager the mask quads go untextured.
    explicit CStencilClip(CRender* render = nullptr, CTextureManager* textures = nullptr);

    void Begin();
    // Only the world position of the transform counts; scale and angle are ignored.
    void AddRect(const Transform& transform, float width, float height);
    void End();

    // A mask rectangle: its centre in layout coordinates and its size.
    struct Rect
    {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };
    // The rectangles added since the last Begin: what a widget that clips
    // its own drawing saves first and gives back to Restore afterwards.
    const std::vector<Rect>& GetRects() const { return m_Rects; }
    // Draws the mask of saved rectangles again (Begin, AddRect, End); with
    // none, flushes and turns the stencil test off.
    void Restore(const std::vector<Rect>& rects);

private:
    const Texture* GetPlaceholder() const;

    bool ScissorOf(const Rect& rect, RECT& scissor) const;
    void DrawMask(const Rect& rect);

    CMesh m_Mesh;
    std::vector<Rect> m_Rects;
    CRender* m_Render = nullptr;
    CTextureManager* m_Textures = nullptr;
};
} // namespace QOR

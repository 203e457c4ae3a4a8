#pragma once
#include "QOR/core/CMesh.h"
#include "QOR/core/Transform.h"
#include "QOR/render/Texture.h"

#include <vector>

namespace QOR
{
class CRender;
class CTextureManager;

// Restricts drawing to rectangles through the stencil buffer: Begin, one or
// more AddRect, End; the caller turns the stencil test off afterwards.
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

    void AddWorldRect(float px, float py, float width, float height);

    CMesh m_Mesh;
    std::vector<Rect> m_Rects;
    CRender* m_Render = nullptr;
    CTextureManager* m_Textures = nullptr;
};
} // namespace QOR

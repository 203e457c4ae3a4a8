#pragma once
#include "QOR/core/CMesh.h"
#include "QOR/core/Transform.h"
#include "QOR/render/Texture.h"

namespace QOR
{
class CRender;
class CTextureManager;

// Restricts drawing to rectangles through the stencil buffer: Begin, one or
// more AddRect, End; the caller turns the stencil test off afterwards.
class CStencilClip
{
  public:
    // With no renderer or texture manager given, the engine's are used.
    explicit CStencilClip(CRender* render = nullptr, CTextureManager* textures = nullptr);

    void Begin();
    // Only the world position of the transform counts; scale and angle are ignored.
    void AddRect(const Transform& transform, float width, float height);
    void End();

  private:
    CRender* GetRender() const;
    const Texture* GetPlaceholder() const;

    CMesh m_Mesh;
    CRender* m_Render = nullptr;
    CTextureManager* m_Textures = nullptr;
};
} // namespace QOR

#include "QOR/render/CStencilClip.h"

#include "QOR/render/CRender.h"
#include "QOR/render/CTextureManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QOR
{
CStencilClip::CStencilClip(CRender* render, CTextureManager* textures)
    : m_Render(render), m_Textures(textures)
{
    m_Mesh.Create(4, 6);
    static const uint16_t kQuad[6] = {0, 1, 2, 3, 2, 1};
    std::memcpy(m_Mesh.indices.data(), kQuad, sizeof(kQuad));
    m_Mesh.quadIndicesSet = true;
    static const float kUV[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        m_Mesh.vertices[i].color = 0xFF000000;
        m_Mesh.vertices[i].u = kUV[i][0];
        m_Mesh.vertices[i].v = kUV[i][1];
    }
}

const Texture* CStencilClip::GetPlaceholder() const
{
    return m_Textures ? &m_Textures->GetPlaceholder() : nullptr;
}

void CStencilClip::Begin()
{
    m_Rects.clear();
    if (m_Render)
    {
        m_Render->Flush(true);
        m_Render->ForgetCurrentTexture();
    }
}

void CStencilClip::AddRect(const Transform& transform, float width, float height)
{
    Transform world = Transform::GetWorldTransform(transform);
    m_Rects.push_back({world.position.x, world.position.y, width, height});
}

// One rectangle (every clip the engine draws) is a scissor: no stencil to
// clear and test, and the rasterizer keeps its fast path. The pixels kept
// are those whose centres the mask quad would cover. Several rectangles
// are drawn into the stencil.
void CStencilClip::End()
{
    CRender* render = m_Render;
    if (!render)
        return;
    render->Flush(true);
    render->ForgetCurrentTexture();
    IDirect3DDevice9* device = render->m_Device;
    if (!device)
        return;
    RECT scissor{0, 0, 0, 0};
    if (m_Rects.size() <= 1 && (m_Rects.empty() || ScissorOf(m_Rects[0], scissor)))
    {
        device->SetScissorRect(&scissor);
        device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
        device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
        return;
    }
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 0.0f, 0);
    device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_NEVER);
    device->SetRenderState(D3DRS_STENCILREF, 2);
    device->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_REPLACE);
    for (const Rect& r : m_Rects)
        DrawMask(r);
    render->Flush(true);
    render->ForgetCurrentTexture();
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_LESS);
    device->SetRenderState(D3DRS_STENCILREF, 1);
    device->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_REPLACE);
}

bool CStencilClip::ScissorOf(const Rect& r, RECT& scissor) const
{
    float h = m_Render->GetViewSize().y;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!m_Render->ToBackBufferPixels(r.x - r.width * 0.5f, h - (r.y - r.height * 0.5f), x0, y0) ||
        !m_Render->ToBackBufferPixels(r.x + r.width * 0.5f, h - (r.y + r.height * 0.5f), x1, y1))
        return false;
    // The rasterizer snaps corners to 1/256 pixel, then keeps a pixel whose
    // centre lies on the left edge but not the right, and on the bottom edge
    // but not the top (GL counts rows up).
    auto snap = [](float edge) { return std::round(double(edge) * 256.0) / 256.0; };
    auto fromLeft = [&](float edge) { return long(std::ceil(snap(edge) - 0.5)); };
    auto fromTop = [&](float edge) { return long(std::floor(snap(edge) - 0.5)) + 1; };
    scissor.left = std::max(0L, fromLeft(std::min(x0, x1)));
    scissor.right = std::max(scissor.left, fromLeft(std::max(x0, x1)));
    scissor.top = std::max(0L, fromTop(std::min(y0, y1)));
    scissor.bottom = std::max(scissor.top, fromTop(std::max(y0, y1)));
    return true;
}

void CStencilClip::DrawMask(const Rect& r)
{
    CRender* render = m_Render;
    float h = render->GetViewSize().y;
    float hw = r.width * 0.5f;
    float hh = r.height * 0.5f;
    const float corners[4][2] = {{r.x - hw, h - (r.y - hh)},
                                 {r.x + hw, h - (r.y - hh)},
                                 {r.x - hw, h - (r.y + hh)},
                                 {r.x + hw, h - (r.y + hh)}};
    for (int i = 0; i < 4; ++i)
    {
        m_Mesh.vertices[i].x = corners[i][0];
        m_Mesh.vertices[i].y = corners[i][1];
        m_Mesh.vertices[i].z = 0.0f;
    }
    render->AddMesh(GetPlaceholder(), m_Mesh);
}

void CStencilClip::Restore(const std::vector<Rect>& rects)
{
    if (rects.empty())
    {
        m_Rects.clear();
        CRender* render = m_Render;
        if (!render)
            return;
        render->Flush(true);
        render->ForgetCurrentTexture();
        if (render->m_Device)
        {
            render->m_Device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
            render->m_Device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
        }
        return;
    }
    // A copy: rects may be this clip's own list, which Begin empties.
    std::vector<Rect> saved = rects;
    Begin();
    m_Rects = saved;
    End();
}
} // namespace QOR

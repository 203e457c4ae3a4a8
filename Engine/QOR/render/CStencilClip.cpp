#include "QOR/render/CStencilClip.h"

#include "QOR/render/CRender.h"
#include "QOR/render/CTextureManager.h"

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
    CRender* render = m_Render;
    if (!render)
        return;
    render->Flush(true);
    render->ForgetCurrentTexture();
    IDirect3DDevice9* device = render->m_Device;
    if (!device)
        return;
    device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 0.0f, 0);
    device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_NEVER);
    device->SetRenderState(D3DRS_STENCILREF, 2);
    device->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_REPLACE);
}

void CStencilClip::AddRect(const Transform& transform, float width, float height)
{
    Transform world = Transform::GetWorldTransform(transform);
    AddWorldRect(world.position.x, world.position.y, width, height);
}

void CStencilClip::AddWorldRect(float px, float py, float width, float height)
{
    m_Rects.push_back({px, py, width, height});
    CRender* render = m_Render;
    if (!render)
        return;
    float h = render->GetViewSize().y;
    float hw = width * 0.5f;
    float hh = height * 0.5f;
    const float corners[4][2] = {{px - hw, h - (py - hh)},
                                 {px + hw, h - (py - hh)},
                                 {px - hw, h - (py + hh)},
                                 {px + hw, h - (py + hh)}};
    for (int i = 0; i < 4; ++i)
    {
        m_Mesh.vertices[i].x = corners[i][0];
        m_Mesh.vertices[i].y = corners[i][1];
        m_Mesh.vertices[i].z = 0.0f;
    }
    render->AddMesh(GetPlaceholder(), m_Mesh);
}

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
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_LESS);
    device->SetRenderState(D3DRS_STENCILREF, 1);
    device->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_REPLACE);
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
            render->m_Device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
        return;
    }
    // A copy: rects may be this clip's own list, which Begin empties.
    std::vector<Rect> saved = rects;
    Begin();
    for (const Rect& r : saved)
        AddWorldRect(r.x, r.y, r.width, r.height);
    End();
}
} // namespace QOR

/*
 * Collects meshes into one locked vertex and index buffer and sends them to Direct3D 9 in as few
 * draw calls as it can. BeginFrame locks the buffers, AddMesh copies into them, and Flush unlocks,
 * draws and, if asked, locks again. A change of texture, blend mode or wrapping flushes first,
 * because a batch is drawn with one set of device states. CreateDevice makes or resets the device
 * along with the buffers and transforms, and CheckDevice calls it again once a lost device can be
 * reset. The UpdateTexture methods stand apart from the batch and write video frames straight into
 * a texture.
 */
#include "QOR/render/CRender.h"

#include "QOR/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace QOR
{
namespace
{
struct DeviceAttempt
{
    const char* text;
    D3DDEVTYPE type;
    DWORD flags;
};

// Tried from top to bottom until one succeeds, so the order is the preference: hardware vertex
// processing first, the slow reference rasterizer last. Each entry asks for
// D3DCREATE_MULTITHREADED because other threads may create textures on the device.
const DeviceAttempt kAttempts[] = {
    {"Try to create HAL HARDWARE", D3DDEVTYPE_HAL,
     D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED},
    {"Try to create HAL SOFTWARE", D3DDEVTYPE_HAL,
     D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED},
    {"Try to create HAL MIXED", D3DDEVTYPE_HAL, D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_MULTITHREADED},
    {"Try to create REF MIXED", D3DDEVTYPE_REF, D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_MULTITHREADED},
    {"Try to create REF SOFTWARE", D3DDEVTYPE_REF,
     D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED},
};

// 3000 quads give 12000 vertices and 18000 indices. The vertex count has to stay below 65536,
// since the index buffer holds 16-bit indices.
constexpr int kMaxVertices = CRender::kMaxQuads * 4;
constexpr int kMaxIndices = CRender::kMaxQuads * 6;
} // namespace

CRender::CRender()
{
    m_LineMesh.Create(4, 6);
    // Two triangles sharing the edge 1-2, both wound the same way. It relies on the corner order
    // DrawLine uses: both sides of the start, then both sides of the end.
    static const uint16_t kQuad[6] = {0, 1, 2, 3, 2, 1};
    std::memcpy(m_LineMesh.indices.data(), kQuad, sizeof(kQuad));
    m_LineMesh.quadIndicesSet = true;
    D3DXMatrixIdentity(&m_View);
    D3DXMatrixIdentity(&m_Projection);
    D3DXMatrixIdentity(&m_World);
}

CRender::~CRender()
{
    // The device goes before the interface object that created it.
    ReleaseDevice();
    if (m_D3D)
        m_D3D->Release();
    m_D3D = nullptr;
}

void CRender::ReleaseBuffers()
{
    // Cleared together with the pointers, so that a later UnlockBuffers does not reach for a
    // released buffer.
    m_Locked = false;
    m_LockedVertices = nullptr;
    m_LockedIndices = nullptr;
    if (m_VertexBuffer)
        m_VertexBuffer->Release();
    if (m_IndexBuffer)
        m_IndexBuffer->Release();
    m_VertexBuffer = nullptr;
    m_IndexBuffer = nullptr;
    // What was batched lived in the released buffers, so the counts go with it; otherwise the next
    // Flush would draw from memory that was never filled.
    m_BatchQuads = m_BatchTriangles = m_BatchVertexBytes = m_BatchVertices = 0;
}

void CRender::ReleaseDevice()
{
    ReleaseBuffers();
    if (m_Device)
    {
        // The device holds a reference to a bound texture, so it is unbound before the device is
        // let go.
        m_Device->SetTexture(0, nullptr);
        m_Device->Release();
    }
    m_Device = nullptr;
    m_CurrentTexture = nullptr;
    // No mode is in force on a new device; -1 makes the next Flush that draws set the sprite
    // states again.
    m_RenderMode = -1;
    m_InScene = false;
}

RenderSetup CRender::GatherSetup() const
{
    return m_SetupSource ? m_SetupSource() : m_Setup;
}

void CRender::SetSetupSource(std::function<RenderSetup()> source)
{
    m_SetupSource = std::move(source);
}

void CRender::SetDeviceHooks(std::function<void()> lost, std::function<void()> restored)
{
    m_OnDeviceLost = std::move(lost);
    m_OnDeviceRestored = std::move(restored);
}

void CRender::CreateDevice()
{
    // Runs before anything is released or reset: Reset fails while resources in the default pool
    // still exist, so the owner has to drop its own here. The restored hook follows only if every
    // later step succeeds.
    if (m_OnDeviceLost)
        m_OnDeviceLost();
    ReleaseBuffers();
    m_InScene = false;
    if (!m_D3D)
        return;
    RenderSetup setup = GatherSetup();

    D3DDISPLAYMODE mode{};
    if (FAILED(m_D3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)))
        mode.Format = D3DFMT_X8R8G8B8;
    D3DPRESENT_PARAMETERS params{};
    // A negative or NaN size becomes 0, for which Direct3D takes the window's client size in
    // windowed mode.
    params.BackBufferWidth = static_cast<UINT>(setup.windowSize.x > 0.0f ? setup.windowSize.x : 0.0f);
    params.BackBufferHeight = static_cast<UINT>(setup.windowSize.y > 0.0f ? setup.windowSize.y : 0.0f);
    params.BackBufferFormat = mode.Format;
    params.BackBufferCount = 1;
    params.MultiSampleType = D3DMULTISAMPLE_NONE;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.hDeviceWindow = setup.window;
    params.Windowed = setup.fullscreen ? FALSE : TRUE;
    params.EnableAutoDepthStencil = TRUE;
    params.AutoDepthStencilFormat = D3DFMT_D24S8;
    // Present does not wait for the vertical blank, so this class does not limit the frame rate.
    params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;

    if (m_Device)
    {
        // Reset returns every state to its default and unbinds the texture.
        m_CurrentTexture = nullptr;
        m_RenderMode = -1;
        // A device whose Reset failed keeps no buffers, so nothing draws with
        // it; CheckDevice tries the Reset again later.
        if (FAILED(m_Device->Reset(&params)))
            return;
    }
    else
    {
        for (const DeviceAttempt& attempt : kAttempts)
        {
            LogInfo("%s", attempt.text);
            // CreateDevice may change the parameters it is given, so each attempt starts from its
            // own copy.
            D3DPRESENT_PARAMETERS tryParams = params;
            IDirect3DDevice9* device = nullptr;
            if (SUCCEEDED(m_D3D->CreateDevice(D3DADAPTER_DEFAULT, attempt.type, setup.window, attempt.flags,
                                              &tryParams, &device)) &&
                device)
            {
                m_Device = device;
                break;
            }
        }
        if (!m_Device)
            return;
    }

    // Read again for every device, because ApplySpriteStates takes the anisotropy limit from here.
    m_Caps = D3DCAPS9{};
    m_Device->GetDeviceCaps(&m_Caps);
    // Dynamic buffers are what allows the D3DLOCK_DISCARD in LockBuffers. They must live in the
    // default pool, which does not survive a Reset, so they are made anew each time. If either
    // fails both are dropped, and CanDraw stays false.
    if (FAILED(m_Device->CreateVertexBuffer(kVertexBufferBytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC,
                                            kMeshFVF, D3DPOOL_DEFAULT, &m_VertexBuffer, nullptr)) ||
        FAILED(m_Device->CreateIndexBuffer(kIndexBufferBytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC,
                                           D3DFMT_INDEX16, D3DPOOL_DEFAULT, &m_IndexBuffer, nullptr)))
    {
        ReleaseBuffers();
        return;
    }

    // The layout is centred in the window on both axes, as the mouse mapping
    // assumes; the world translation undoes the y flip of CMesh exactly.
    float s = setup.scale > 0.0f ? setup.scale : 1.0f;
    // The height in layout units, before the view matrix scales it: a scaled design height of 1200
    // at scale 1.5 gives 800.
    float viewHeight = setup.scaledDesignSize.y / s;
    D3DXMatrixScaling(&m_View, s, s, 1.0f);
    D3DXMatrixOrthoLH(&m_Projection, setup.windowSize.x, setup.windowSize.y, 0.0f, 1.0f);
    D3DXMatrixTranslation(&m_World, 0.0f, -viewHeight, 0.0f);
    m_ViewSize = Vector(0.0f, viewHeight, 0.0f);
    CMesh::SetViewHeight(viewHeight);
    m_Device->SetTransform(D3DTS_VIEW, &m_View);
    m_Device->SetTransform(D3DTS_PROJECTION, &m_Projection);
    m_Device->SetTransform(D3DTS_WORLD, &m_World);

    SetRenderMode(-1);
    if (m_OnDeviceRestored)
        m_OnDeviceRestored();
}

void CRender::CheckDevice()
{
    if (!m_Device)
        return;
    HRESULT hr = m_Device->TestCooperativeLevel();
    if (hr == D3DERR_DEVICELOST)
    {
        // A lost device cannot be reset yet. The buffers are let go now, drawing stops, and the
        // short sleep keeps the caller's loop from spinning until the state changes.
        ReleaseBuffers();
        m_InScene = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    else if (hr == D3DERR_DEVICENOTRESET)
    {
        // The device still exists, so this takes the Reset path and not the five attempts.
        CreateDevice();
    }
}

bool CRender::LockBuffers()
{
    // Forgets an earlier lock without undoing it, so callers must unlock first, as BeginFrame and
    // Flush do.
    m_Locked = false;
    m_LockedVertices = nullptr;
    m_LockedIndices = nullptr;
    if (!CanDraw())
        return false;
    void* vertices = nullptr;
    void* indices = nullptr;
    // Discard hands out fresh memory, so the CPU need not wait for the GPU to finish with the last
    // batch. The old content is gone, which is why a batch starts again at index 0 after each
    // lock.
    if (FAILED(m_VertexBuffer->Lock(0, 0, &vertices, D3DLOCK_DISCARD)) || !vertices)
        return false;
    if (FAILED(m_IndexBuffer->Lock(0, 0, &indices, D3DLOCK_DISCARD)) || !indices)
    {
        // m_Locked means both buffers are locked, so half a lock is undone.
        m_VertexBuffer->Unlock();
        return false;
    }
    m_LockedVertices = static_cast<MeshVertex*>(vertices);
    m_LockedIndices = static_cast<uint16_t*>(indices);
    m_Locked = true;
    return true;
}

void CRender::UnlockBuffers()
{
    if (!m_Locked)
        return;
    m_VertexBuffer->Unlock();
    m_IndexBuffer->Unlock();
    m_Locked = false;
    m_LockedVertices = nullptr;
    m_LockedIndices = nullptr;
}

bool CRender::ToBackBufferPixels(float x, float y, float& px, float& py) const
{
    // Direct3D multiplies row vectors, so the order is world, view, projection. In a 1024 x 768
    // window at scale 2 with view height h, the point (10, h - 20) becomes (10, -20), then (20,
    // -40), and lands at pixel (532, 424), right of and below the centre.
    const D3DXMATRIX* chain[3] = {&m_World, &m_View, &m_Projection};
    if (m_Projection.m[0][0] == 0.0f || m_Projection.m[1][1] == 0.0f)
        return false;
    float v[4] = {x, y, 0.0f, 1.0f};
    for (const D3DXMATRIX* m : chain)
    {
        float r[4];
        for (int c = 0; c < 4; ++c)
            r[c] = v[0] * m->m[0][c] + v[1] * m->m[1][c] + v[2] * m->m[2][c] + v[3] * m->m[3][c];
        std::copy(r, r + 4, v);
    }
    // The orthographic projection maps the window's width to 2 / m[0][0].
    px = (v[0] / v[3] + 1.0f) / m_Projection.m[0][0];
    py = (1.0f - v[1] / v[3]) / m_Projection.m[1][1];
    return true;
}

void CRender::BeginFrame()
{
    m_FrameDrawCalls = 0;
    if (!CanDraw())
        return;
    // Depth is cleared to 0, the nearest value. Under Direct3D's default less-equal test, geometry
    // at z 0, such as DrawLine's, still passes.
    m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 0.0f, 0);
    // A frame begun twice keeps its one scene, so EndFrame still closes it.
    if (!m_InScene)
        m_InScene = SUCCEEDED(m_Device->BeginScene());
    m_BatchQuads = m_BatchTriangles = m_BatchVertexBytes = m_BatchVertices = 0;
    // A frame that ended without Flush(false) may have left the buffers locked, and LockBuffers
    // expects them unlocked.
    UnlockBuffers();
    LockBuffers();
}

void CRender::EndFrame()
{
    // Does not flush: quads still in the batch are not drawn, and the next BeginFrame discards
    // them. Call Flush before this.
    if (!m_Device || !m_InScene)
        return;
    m_InScene = false;
    m_Device->EndScene();
    m_Device->Present(nullptr, nullptr, nullptr, nullptr);
}

void CRender::SetStageTexture(IDirect3DTexture9* texture)
{
    if (m_Device)
        m_Device->SetTexture(0, texture);
}

// Call it before releasing a texture that may be current. AddMesh compares pointers only, and a
// new texture at the same address would otherwise pass for the one already bound.
void CRender::ForgetCurrentTexture()
{
    m_CurrentTexture = nullptr;
    SetStageTexture(nullptr);
}

// Copies a mesh into the locked buffers, so the caller may change or reuse it at once. Outside a
// lock the mesh is dropped. The copy goes by vertexCount and indexCount, so the mesh's arrays must
// hold at least that many entries.
void CRender::AddMesh(const Texture* record, const CMesh& mesh)
{
    if (!m_Locked || mesh.vertices.empty() || mesh.indices.empty() || mesh.vertexCount <= 0 ||
        mesh.indexCount < 3)
        return;
    // Such a mesh would not fit even into an empty batch, so flushing could not help.
    if (mesh.vertexCount > kMaxVertices || mesh.indexCount > kMaxIndices)
        return;
    IDirect3DTexture9* tex = record ? record->texture : nullptr;
    if (m_BatchQuads == 0 && tex)
        SetStageTexture(tex);
    if (tex != m_CurrentTexture)
    {
        // The waiting quads belong to the old texture and must be drawn before the new one is
        // bound.
        Flush(true);
        SetStageTexture(tex);
    }
    m_CurrentTexture = tex;

    // Indices that do not complete a triangle are left out: 8 indices give 2 triangles, and 6 are
    // copied.
    int triangles = mesh.indexCount / 3;
    int batchIndices = m_BatchTriangles * 3;
    // With 11998 vertices waiting, a quad would make 12002, over the limit of 12000, so the batch
    // is drawn first and the quad opens the next one.
    if (m_BatchQuads >= kMaxQuads || m_BatchVertices + mesh.vertexCount > kMaxVertices ||
        batchIndices + triangles * 3 > kMaxIndices)
    {
        Flush(true);
        batchIndices = 0;
    }
    // Either flush above may have failed to lock the buffers again.
    if (!m_Locked)
        return;

    std::memcpy(m_LockedVertices + m_BatchVertices, mesh.vertices.data(),
                sizeof(MeshVertex) * mesh.vertexCount);
    uint16_t* out = m_LockedIndices + batchIndices;
    // Mesh indices count from the mesh's own first vertex. A quad added after 4 vertices has
    // 0,1,2,3,2,1 stored as 4,5,6,7,6,5.
    uint16_t base = static_cast<uint16_t>(m_BatchVertices);
    for (int i = 0; i < triangles * 3; ++i)
        out[i] = static_cast<uint16_t>(mesh.indices[i] + base);
    m_BatchVertices += mesh.vertexCount;
    m_BatchVertexBytes += static_cast<int>(sizeof(MeshVertex)) * mesh.vertexCount;
    m_BatchTriangles += triangles;
    m_BatchQuads += triangles / 2;
}

// Draws the waiting batch. With `relock` the buffers are ready for more meshes afterwards; without
// it AddMesh ignores meshes until the next BeginFrame. An empty batch costs no draw call, and its
// lock is kept or released according to `relock`.
void CRender::Flush(bool relock)
{
    if (m_BatchTriangles > 0)
    {
        if (!CanDraw())
            return;
        // States are set as late as the first real draw, so a device just made or reset gets them
        // here without the caller asking.
        if (m_RenderMode != 0)
        {
            m_RenderMode = 0;
            ApplySpriteStates();
        }
        // Direct3D cannot draw from a buffer that is still locked.
        UnlockBuffers();
        m_Device->SetStreamSource(0, m_VertexBuffer, 0, sizeof(MeshVertex));
        m_Device->SetIndices(m_IndexBuffer);
        m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(m_BatchVertices), 0,
                                       static_cast<UINT>(m_BatchTriangles));
        ++m_FrameDrawCalls;
        ++m_TotalDrawCalls;
        m_BatchQuads = m_BatchTriangles = m_BatchVertexBytes = m_BatchVertices = 0;
        if (relock)
            LockBuffers();
    }
    else if (!relock)
    {
        UnlockBuffers();
    }
}

void CRender::SetRenderMode(RenderMode mode)
{
    if (mode == m_RenderMode)
        return;
    Flush(true);
    // Flush switches to mode 0 itself when it draws, so the wanted mode may already be in force;
    // checking again saves setting every state twice.
    if (mode == m_RenderMode)
        return;
    m_RenderMode = mode;
    if (mode == 0)
        ApplySpriteStates();
}

// Sets up the fixed-function pipeline for sprites in full rather than relying on earlier values,
// since a reset or other drawing code may have left anything behind.
void CRender::ApplySpriteStates()
{
    if (!m_Device)
        return;
    IDirect3DDevice9* d = m_Device;
    d->SetTransform(D3DTS_VIEW, &m_View);
    d->SetTransform(D3DTS_PROJECTION, &m_Projection);
    d->SetTransform(D3DTS_WORLD, &m_World);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    d->SetRenderState(D3DRS_ALPHAREF, 0);
    d->SetRenderState(D3DRS_CLIPPING, TRUE);
    d->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    d->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                                                  D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA);
    d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    d->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    d->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    d->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_WRAP0, 0);
    d->SetVertexShader(nullptr);
    d->SetFVF(kMeshFVF);
    d->LightEnable(0, FALSE);
    // Texture colour times vertex colour, and the same for alpha below, so a mesh can tint and
    // fade its texture: a texel of 200 under a vertex value of 51 (a fifth) gives 40.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // Disabling stage 1 ends the chain, so the result of stage 0 is the final colour.
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    // Clamping keeps linear filtering from mixing in texels of the opposite edge at a sprite's
    // border.
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    d->SetSamplerState(0, D3DSAMP_MAXMIPLEVEL, 0);
    d->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, m_Caps.MaxAnisotropy);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC);
    d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_ANISOTROPIC);
    d->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, 0);
    d->SetSamplerState(0, D3DSAMP_SRGBTEXTURE, 0);
    // The sprite states above must not undo the blend mode and wrap flag the
    // renderer believes are in force (after a reset or a first frame).
    if (m_BlendMode != BLEND_NORMAL)
        ApplyBlendFactors();
    if (m_Wrap)
        ApplyAddressing();
}

void CRender::ApplyBlendFactors()
{
    if (!m_Device)
        return;
    // With source 0.8, alpha 0.5 and 0.3 already on screen, additive gives 0.4 + 0.3 = 0.7 and
    // normal gives 0.4 + 0.15 = 0.55. Screen ignores alpha: 0.8 * 0.7 + 0.3 = 0.86.
    switch (m_BlendMode)
    {
    case BLEND_ADDITIVE:
        m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        break;
    case BLEND_SCREEN:
        m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_INVDESTCOLOR);
        m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        break;
    case BLEND_NORMAL:
        m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        break;
    // An unlisted value leaves the factors already on the device in place.
    default:
        break;
    }
}

void CRender::ApplyAddressing()
{
    if (!m_Device)
        return;
    DWORD address = m_Wrap ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP;
    m_Device->SetSamplerState(0, D3DSAMP_ADDRESSU, address);
    m_Device->SetSamplerState(0, D3DSAMP_ADDRESSV, address);
}

// Both flush before storing, so the batch drawn by the flush keeps the old state.
void CRender::SetBlendMode(BlendMode mode)
{
    // Leaving early matters for speed: a needless flush would split the batch into more draw
    // calls.
    if (mode == m_BlendMode)
        return;
    Flush(true);
    m_BlendMode = mode;
    ApplyBlendFactors();
}

void CRender::SetWrap(bool on)
{
    if (on == m_Wrap)
        return;
    Flush(true);
    m_Wrap = on;
    ApplyAddressing();
}

// Draws a line as a thin rectangle through the normal batch. `width` is the distance from the
// centre line to each side, so the line is twice that across.
void CRender::DrawLine(const Vector& from, const Vector& to, uint32_t color, float width)
{
    SetRenderMode(0);
    // Flips y as the world translation expects; m_ViewSize.y is the same height CreateDevice put
    // into that matrix.
    float h = m_ViewSize.y;
    Vector a(from.x, h - from.y);
    Vector b(to.x, h - to.y);
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    // A vector at right angles to the line. From (0, 0) to (3, 4) the flipped direction is (3, -4)
    // and n is (-1, -0.75): -3 + 3 = 0. Horizontal lines have their own case because dy is a
    // divisor. A line of no length takes the vertical case, so a zero vector is never normalised.
    Vector n;
    if (dx == 0.0f)
        n = Vector(dy > 0.0f ? 1.0f : -1.0f, 0.0f);
    else if (dy == 0.0f)
        n = Vector(0.0f, dx > 0.0f ? -1.0f : 1.0f);
    else if (dy < 0.0f)
        n = Vector(-1.0f, dx / dy);
    else
        n = Vector(1.0f, -dx / dy);
    n.Normalize();
    n = Vector(n.x * width, n.y * width);
    m_LineNormal = n;

    MeshVertex* v = m_LineMesh.vertices.data();
    const Vector points[4] = {a + n, a - n, b + n, b - n};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
    {
        v[i].x = points[i].x;
        v[i].y = points[i].y;
        v[i].z = 0.0f;
        v[i].color = color;
        v[i].u = uv[i][0];
        v[i].v = uv[i][1];
    }
    // No record means no texture, so a line between textured meshes ends their batch.
    AddMesh(nullptr, m_LineMesh);
}

namespace
{
int TruncateSize(float value)
{
    // Written as a negated test so that NaN is refused too. 640.9 gives 640, while 0.5 and
    // anything above 16384 give 0, which callers take as "no frame".
    if (!(value >= 1.0f) || value > 16384.0f)
        return 0;
    return static_cast<int>(value);
}
} // namespace

// Makes the texture only when the record has none. After a failure the record stays empty, so the
// next frame tries again. The managed pool lets the texture survive a device Reset.
IDirect3DTexture9* CRender::EnsureVideoTexture(int width, int height, Texture& record)
{
    if (!record.texture && m_Device && width > 0 && height > 0)
    {
        IDirect3DTexture9* texture = nullptr;
        if (SUCCEEDED(m_Device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                              nullptr)))
            record.texture = texture;
    }
    return record.texture;
}

// Locks the frame texture (made at width x height the first time); cw x ch
// is the part a frame of that size may fill. Null when nothing can be written.
IDirect3DTexture9* CRender::LockVideoTexture(int width, int height, Texture& record, D3DLOCKED_RECT& locked,
                                             int& cw, int& ch)
{
    IDirect3DTexture9* texture = EnsureVideoTexture(width, height, record);
    if (!texture)
        return nullptr;
    D3DSURFACE_DESC desc{};
    if (FAILED(texture->GetLevelDesc(0, &desc)) || FAILED(texture->LockRect(0, &locked, nullptr, 0)))
        return nullptr;
    if (!locked.pBits)
    {
        texture->UnlockRect(0);
        return nullptr;
    }
    // A texture made at 640 x 360 takes 640 x 300 of an 800 x 300 frame; its remaining rows keep
    // what they held. From here on the texture is locked, and the caller has to call UnlockRect.
    cw = std::min<int>(width, static_cast<int>(desc.Width));
    ch = std::min<int>(height, static_cast<int>(desc.Height));
    return texture;
}

// The texture keeps the size it was made with; a frame of another size is
// cut to the common part, never written past the texture.
void CRender::UpdateTexture(const uint8_t* bytes, int bpp, float width, float height, Texture& record)
{
    int w = TruncateSize(width);
    int h = TruncateSize(height);
    if (!bytes || (bpp != 3 && bpp != 4) || w == 0 || h == 0)
        return;
    D3DLOCKED_RECT locked{};
    int cw = 0, ch = 0;
    IDirect3DTexture9* texture = LockVideoTexture(w, h, record, locked, cw, ch);
    if (!texture)
        return;
    for (int y = 0; y < ch; ++y)
    {
        // The source steps by the frame's full width, not the cut one, so rows stay aligned when
        // the frame is wider than the texture. The target steps by Pitch, which may exceed the
        // width times 4.
        const uint8_t* src = bytes + static_cast<size_t>(y) * w * bpp;
        uint8_t* dst = static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
        for (int x = 0; x < cw; ++x, src += bpp, dst += 4)
        {
            // The texture stores B, G, R, A, so red and blue change places: R 10, G 20, B 30 is
            // written as 30, 20, 10, with alpha 255 when the frame has none.
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = bpp == 4 ? src[3] : 255;
        }
    }
    texture->UnlockRect(0);
}

void CRender::UpdateTextureBgra(const uint8_t* bytes, float width, float height, Texture& record)
{
    int w = TruncateSize(width);
    int h = TruncateSize(height);
    if (!bytes || w == 0 || h == 0)
        return;
    D3DLOCKED_RECT locked{};
    int cw = 0, ch = 0;
    IDirect3DTexture9* texture = LockVideoTexture(w, h, record, locked, cw, ch);
    if (!texture)
        return;
    // Row by row, because the texture's Pitch need not match the frame's row length.
    for (int y = 0; y < ch; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                    bytes + static_cast<size_t>(y) * w * 4, static_cast<size_t>(cw) * 4);
    texture->UnlockRect(0);
}

// Takes an R,G,B frame holding the picture in its left half and the alpha mask in its right half,
// and makes a texture half as wide.
void CRender::UpdateTextureSplitAlpha(const uint8_t* bytes, float width, float height, Texture& record)
{
    int w = TruncateSize(width);
    int h = TruncateSize(height);
    int half = w / 2;
    if (!bytes || half == 0 || h == 0)
        return;
    D3DLOCKED_RECT locked{};
    int cw = 0, ch = 0;
    IDirect3DTexture9* texture = LockVideoTexture(half, h, record, locked, cw, ch);
    if (!texture)
        return;
    for (int y = 0; y < ch; ++y)
    {
        // Steps by the full width w, not twice `half`: with an odd width the last column is unused
        // but still takes up its bytes.
        const uint8_t* row = bytes + static_cast<size_t>(y) * w * 3;
        uint8_t* dst = static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
        for (int x = 0; x < cw; ++x, dst += 4)
        {
            const uint8_t* colour = row + x * 3;
            dst[0] = colour[2];
            dst[1] = colour[1];
            dst[2] = colour[0];
            // The mask's first byte, red, serves as alpha. In a frame 1280 wide, pixel 10 takes
            // its alpha from column 650, byte 1950 of the row.
            dst[3] = row[(x + half) * 3];
        }
    }
    texture->UnlockRect(0);
}
} // namespace QOR

/*
 * Keeps the state of a Direct3D 9 device in plain tables and checks calls before a subclass does
 * the real work. Setters store values and bindings, and DrawIndexedPrimitive turns the bound
 * stream, indices and offsets into a checked DrawSource for DoDraw. Draws belong between
 * BeginScene and EndScene, Present outside them. Bound textures and buffers each hold a reference,
 * given back on rebinding, reset or destruction.
 */
#include "d3d9/DeviceBase.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace d3d9
{
namespace
{
void Identity(D3DMATRIX& m)
{
    std::memset(m.m, 0, sizeof(m.m));
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
}
} // namespace

// m_Params must be set before ResetStates runs, which takes the depth default and the scissor size
// from it.
DeviceBase::DeviceBase(const D3DPRESENT_PARAMETERS& params) : m_Params(params)
{
    ResetStates();
}

DeviceBase::~DeviceBase()
{
    for (IDirect3DBaseTexture9*& texture : m_Textures)
    {
        if (texture)
            texture->Release();
        texture = nullptr;
    }
    if (m_Stream)
        m_Stream->Release();
    if (m_Indices)
        m_Indices->Release();
    // Textures share ownership of the host and may outlive the device. The flag and the list of
    // pending deletes change together under the mutex, so other users of that lock never see one
    // without the other.
    std::lock_guard<std::mutex> lock(m_Host->mutex);
    m_Host->alive = false;
    m_Host->pendingDeletes.clear();
}

DWORD DeviceBase::Release()
{
    // The count is kept in a local because the member is gone once the object has deleted itself.
    DWORD count = --m_RefCount;
    if (count == 0)
        delete this;
    return count;
}

// The defaults Direct3D gives a new or reset device.
void DeviceBase::ResetStates()
{
    // States not listed below start at zero.
    std::memset(m_RenderStates, 0, sizeof(m_RenderStates));
    // Depth testing starts on only if the device was asked to make its own depth buffer.
    m_RenderStates[D3DRS_ZENABLE] = m_Params.EnableAutoDepthStencil ? TRUE : FALSE;
    m_RenderStates[D3DRS_FILLMODE] = D3DFILL_SOLID;
    m_RenderStates[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    m_RenderStates[D3DRS_ZWRITEENABLE] = TRUE;
    m_RenderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    m_RenderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    m_RenderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    m_RenderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    m_RenderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    m_RenderStates[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    m_RenderStates[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    m_RenderStates[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    m_RenderStates[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    m_RenderStates[D3DRS_STENCILMASK] = 0xFFFFFFFF;
    m_RenderStates[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
    m_RenderStates[D3DRS_CLIPPING] = TRUE;
    m_RenderStates[D3DRS_LIGHTING] = TRUE;
    m_RenderStates[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    m_RenderStates[D3DRS_COLORWRITEENABLE] = 0xF;
    m_RenderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    // As on Direct3D, the scissor starts as the whole back buffer.
    m_Scissor = RECT{0, 0, LONG(m_Params.BackBufferWidth), LONG(m_Params.BackBufferHeight)};

    for (int stage = 0; stage < kStages; ++stage)
    {
        DWORD* s = m_StageStates[stage];
        std::memset(s, 0, sizeof(m_StageStates[stage]));
        // Only stage 0 is active by default; the disabled stage 1 ends the chain.
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        DWORD* p = m_SamplerStates[stage];
        std::memset(p, 0, sizeof(m_SamplerStates[stage]));
        p[D3DSAMP_ADDRESSU] = p[D3DSAMP_ADDRESSV] = p[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        p[D3DSAMP_MAGFILTER] = p[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        p[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        p[D3DSAMP_MAXANISOTROPY] = 1;
        // On construction these pointers are still null, so the releases matter only on a later
        // reset.
        if (m_Textures[stage])
            m_Textures[stage]->Release();
        m_Textures[stage] = nullptr;
    }
    Identity(m_View);
    Identity(m_Projection);
    Identity(m_World);
    if (m_Stream)
        m_Stream->Release();
    if (m_Indices)
        m_Indices->Release();
    m_Stream = nullptr;
    m_Indices = nullptr;
    m_StreamOffset = m_StreamStride = 0;
    m_FVF = 0;
    // A reset also ends an open scene, so BeginScene is needed again before drawing.
    m_InScene = false;
}

HRESULT DeviceBase::SetScissorRect(const RECT* rect)
{
    // An empty rectangle, with left equal to right, is accepted. The values are stored as given
    // and not clipped to the back buffer.
    if (!rect || rect->left > rect->right || rect->top > rect->bottom)
        return D3DERR_INVALIDCALL;
    m_Scissor = *rect;
    return D3D_OK;
}

HRESULT DeviceBase::GetScissorRect(RECT* rect)
{
    if (!rect)
        return D3DERR_INVALIDCALL;
    *rect = m_Scissor;
    return D3D_OK;
}

HRESULT DeviceBase::Reset(D3DPRESENT_PARAMETERS* params)
{
    // As on Direct3D: every default-pool resource the caller holds must be
    // released first; the device's own bindings do not count.
    if (!params)
        return D3DERR_INVALIDCALL;
    // The device's own buffer references go first, so a buffer kept alive only by its binding
    // doesn't block the reset. The bindings stay cleared even if the reset then fails. Textures
    // need no such step: they are created as managed and never get the counter.
    SetStreamSource(0, nullptr, 0, 0);
    SetIndices(nullptr);
    if (*m_LiveDefaultPool > 0)
        return D3DERR_INVALIDCALL;
    // The subclass goes first: if it fails, the old parameters and state tables stay in force.
    HRESULT hr = DoReset(*params);
    if (FAILED(hr))
        return hr;
    // Stored before ResetStates, which sizes the scissor from the new back buffer.
    m_Params = *params;
    ResetStates();
    return D3D_OK;
}

HRESULT DeviceBase::GetDeviceCaps(D3DCAPS9* caps)
{
    if (!caps)
        return D3DERR_INVALIDCALL;
    *caps = D3DCAPS9{};
    caps->DeviceType = D3DDEVTYPE_HAL;
    // The same limit CreateTexture enforces, so a size within the caps isn't refused there.
    caps->MaxTextureWidth = kMaxTextureSide;
    caps->MaxTextureHeight = kMaxTextureSide;
    caps->MaxAnisotropy = 16;
    caps->MaxPrimitiveCount = 0xFFFFF;
    caps->MaxVertexIndex = 0xFFFFFF;
    // Matches SetStreamSource, which takes stream 0 only.
    caps->MaxStreams = 1;
    caps->MaxSimultaneousTextures = kStages;
    return D3D_OK;
}

// Thread-safe: the loader thread creates textures while the main thread draws.
HRESULT DeviceBase::CreateTexture(UINT width, UINT height, UINT levels, DWORD, D3DFORMAT format, D3DPOOL,
                                  IDirect3DTexture9** texture, HANDLE*)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // Level counts 0 and 1 both pass and the texture is built the same way for either.
    if (width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide || levels > 1 ||
        (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8))
        return D3DERR_INVALIDCALL;
    // Textures always live in memory here, whatever pool is asked for.
    *texture = new SoftTexture(width, height, format, D3DPOOL_MANAGED, m_Host);
    return D3D_OK;
}

// Only a default-pool buffer is given the live counter that Reset checks; other pools pass null
// and never hold a reset back.
HRESULT DeviceBase::CreateVertexBuffer(UINT length, DWORD, DWORD, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** buffer, HANDLE*)
{
    if (!buffer || length == 0)
        return D3DERR_INVALIDCALL;
    *buffer = new VertexBuffer(length, pool == D3DPOOL_DEFAULT ? m_LiveDefaultPool : nullptr);
    return D3D_OK;
}

HRESULT DeviceBase::CreateIndexBuffer(UINT length, DWORD, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** buffer, HANDLE*)
{
    // Only 16-bit indices are accepted, because DrawIndexedPrimitive reads the buffer as uint16_t.
    if (!buffer || length == 0 || format != D3DFMT_INDEX16)
        return D3DERR_INVALIDCALL;
    *buffer = new IndexBuffer(length, pool == D3DPOOL_DEFAULT ? m_LiveDefaultPool : nullptr);
    return D3D_OK;
}

HRESULT DeviceBase::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    if (!matrix)
        return D3DERR_INVALIDCALL;
    switch (state)
    {
    case D3DTS_VIEW:
        m_View = *matrix;
        return D3D_OK;
    case D3DTS_PROJECTION:
        m_Projection = *matrix;
        return D3D_OK;
    case D3DTS_WORLD:
        m_World = *matrix;
        return D3D_OK;
    }
    return D3DERR_INVALIDCALL;
}

const D3DMATRIX& DeviceBase::Transform(D3DTRANSFORMSTATETYPE state) const
{
    // Unlike SetTransform, this doesn't reject other states: whatever is neither view nor
    // projection yields the world matrix.
    return state == D3DTS_VIEW ? m_View : state == D3DTS_PROJECTION ? m_Projection : m_World;
}

HRESULT DeviceBase::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    // The value indexes the table directly, so the range check is what keeps the write inside it.
    // The value itself isn't checked.
    if (state < 0 || state >= D3DRS_COUNT)
        return D3DERR_INVALIDCALL;
    m_RenderStates[state] = value;
    return D3D_OK;
}

HRESULT DeviceBase::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    if (state < 0 || state >= D3DRS_COUNT || !value)
        return D3DERR_INVALIDCALL;
    *value = m_RenderStates[state];
    return D3D_OK;
}

HRESULT DeviceBase::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (stage >= kStages || type < 0 || type >= D3DTSS_COUNT)
        return D3DERR_INVALIDCALL;
    m_StageStates[stage][type] = value;
    return D3D_OK;
}

HRESULT DeviceBase::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    if (sampler >= kStages || type < 0 || type >= D3DSAMP_COUNT)
        return D3DERR_INVALIDCALL;
    m_SamplerStates[sampler][type] = value;
    return D3D_OK;
}

HRESULT DeviceBase::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value)
{
    if (sampler >= kStages || type < 0 || type >= D3DSAMP_COUNT || !value)
        return D3DERR_INVALIDCALL;
    *value = m_SamplerStates[sampler][type];
    return D3D_OK;
}

// Bound textures are held by a reference, so releasing one while bound is safe.
HRESULT DeviceBase::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture)
{
    if (stage >= kStages)
        return D3DERR_INVALIDCALL;
    // The new reference is taken before the old one is dropped. If the same texture is bound again
    // and the device holds its last reference, the other order would destroy it. Null just unbinds
    // the stage.
    if (texture)
        texture->AddRef();
    if (m_Textures[stage])
        m_Textures[stage]->Release();
    m_Textures[stage] = texture;
    return D3D_OK;
}

HRESULT DeviceBase::SetVertexShader(IDirect3DVertexShader9* shader)
{
    // Null selects the fixed pipeline and is the only value accepted.
    return shader ? D3DERR_INVALIDCALL : D3D_OK;
}

HRESULT DeviceBase::SetFVF(DWORD fvf)
{
    m_FVF = fvf;
    return D3D_OK;
}

HRESULT DeviceBase::LightEnable(DWORD, BOOL)
{
    // Accepted without effect; no light state is kept.
    return D3D_OK;
}

HRESULT DeviceBase::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    // The draw code needs the concrete class for its data and size. A failed cast is refused,
    // while a null buffer is a valid request to unbind.
    VertexBuffer* vb = buffer ? dynamic_cast<VertexBuffer*>(buffer) : nullptr;
    if (stream != 0 || (buffer && !vb))
        return D3DERR_INVALIDCALL;
    // Same order as in SetTexture, so binding the current buffer again can't destroy it.
    if (vb)
        vb->AddRef();
    if (m_Stream)
        m_Stream->Release();
    m_Stream = vb;
    m_StreamOffset = offset;
    m_StreamStride = stride;
    return D3D_OK;
}

HRESULT DeviceBase::SetIndices(IDirect3DIndexBuffer9* buffer)
{
    IndexBuffer* ib = buffer ? dynamic_cast<IndexBuffer*>(buffer) : nullptr;
    if (buffer && !ib)
        return D3DERR_INVALIDCALL;
    if (ib)
        ib->AddRef();
    if (m_Indices)
        m_Indices->Release();
    m_Indices = ib;
    return D3D_OK;
}

// Rejects every draw that would read outside its buffers, so neither device
// ever does.
HRESULT DeviceBase::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int baseVertex, UINT minIndex,
                                         UINT numVertices, UINT startIndex, UINT primitiveCount)
{
    // The one vertex format allowed is 12 bytes of position, 4 of colour and 8 of texture
    // coordinates, hence the minimum stride of 24. A larger stride is fine. Locked buffers are
    // refused, as their contents may be changing.
    if (!m_InScene || !m_Stream || !m_Indices || m_Stream->IsLocked() || m_Indices->IsLocked() ||
        m_StreamStride < 24 || baseVertex < 0 || primitiveCount == 0 ||
        m_FVF != (D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1))
        return D3DERR_INVALIDCALL;
    uint64_t indexCount = 0;
    switch (type)
    {
    // Four triangles take 12 indices as a list but 6 as a strip or fan, where each one after the
    // first adds a single index.
    case D3DPT_TRIANGLELIST:
        indexCount = uint64_t(primitiveCount) * 3;
        break;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        indexCount = uint64_t(primitiveCount) + 2;
        break;
    case D3DPT_LINELIST:
        indexCount = uint64_t(primitiveCount) * 2;
        break;
    default:
        return D3DERR_INVALIDCALL;
    }
    // Computed in 64 bits so huge counts can't wrap past the check. Start index 6 with two listed
    // triangles needs (6 + 6) * 2 = 24 bytes.
    if ((uint64_t(startIndex) + indexCount) * 2 > m_Indices->Size())
        return D3DERR_INVALIDCALL;
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(m_Indices->Data()) + startIndex;
    uint64_t vertexBytes = m_Stream->Size();
    uint64_t first = m_StreamOffset + uint64_t(baseVertex) * m_StreamStride;
    // Both start at the opposite extreme, so the first index replaces them; primitiveCount is at
    // least 1 here, so there is always one to read.
    uint16_t lowest = 0xFFFF, highest = 0;
    for (uint64_t i = 0; i < indexCount; ++i)
    {
        lowest = std::min(lowest, indices[i]);
        highest = std::max(highest, indices[i]);
    }
    // The highest index decides the bytes needed. With stride 24, no stream offset, base vertex 4
    // and highest index 3, first is 96 and the end is 96 + 4 * 24 = 192, so a 192-byte buffer just
    // passes.
    if (first + (uint64_t(highest) + 1) * m_StreamStride > vertexBytes)
        return D3DERR_INVALIDCALL;
    // The pointers are borrowed from the bound buffers. minIndex and numVertices are the caller's
    // claims, passed on unchecked; the measured range stands beside them.
    DrawSource source{m_Stream->Data() + first,
                      m_StreamStride,
                      indices,
                      static_cast<UINT>(indexCount),
                      minIndex,
                      numVertices,
                      lowest,
                      highest,
                      type,
                      primitiveCount};
    return DoDraw(source);
}

HRESULT DeviceBase::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                          DWORD stencil)
{
    // Only clears without rectangles are supported; a partial one is refused rather than widened.
    if (count != 0 || rects)
        return D3DERR_INVALIDCALL;
    return DoClear(flags, color, z, stencil);
}

HRESULT DeviceBase::BeginScene()
{
    // Scenes don't nest: a second BeginScene fails and leaves the first one open.
    if (m_InScene)
        return D3DERR_INVALIDCALL;
    m_InScene = true;
    return D3D_OK;
}

HRESULT DeviceBase::EndScene()
{
    if (!m_InScene)
        return D3DERR_INVALIDCALL;
    m_InScene = false;
    return D3D_OK;
}

HRESULT DeviceBase::Present(const RECT*, const RECT*, HWND, const RGNDATA*)
{
    // The scene must be closed first. The rectangles, window and dirty region are ignored, so the
    // whole frame is presented.
    if (m_InScene)
        return D3DERR_INVALIDCALL;
    return DoPresent();
}
} // namespace d3d9

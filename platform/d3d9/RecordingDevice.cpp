/*
 * Implements the test device and its factory. CreateDevice hands out a RecordingDevice, and
 * DeviceBase keeps the bound state that DoDraw later copies into a self-contained record. Clears,
 * presents and resets only bump counters. Failure knobs are read at the moment of the call, so a
 * test sets them before the step it wants to fail.
 */
#include "d3d9/RecordingDevice.h"

#include <cstring>

namespace d3d9
{
HRESULT RecordingDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    // Logged before the base sees the call, so repeated and refused values show up in the log too.
    renderStateLog.emplace_back(state, value);
    return DeviceBase::SetRenderState(state, value);
}

HRESULT RecordingDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                            IDirect3DVertexBuffer9** buffer, HANDLE* shared)
{
    if (failBuffers)
        return D3DERR_OUTOFVIDEOMEMORY;
    return DeviceBase::CreateVertexBuffer(length, usage, fvf, pool, buffer, shared);
}

HRESULT RecordingDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                           IDirect3DIndexBuffer9** buffer, HANDLE* shared)
{
    if (failBuffers)
        return D3DERR_OUTOFVIDEOMEMORY;
    return DeviceBase::CreateIndexBuffer(length, usage, format, pool, buffer, shared);
}

HRESULT RecordingDevice::DoClear(DWORD flags, D3DCOLOR, float, DWORD)
{
    ++clears;
    lastClearFlags = flags;
    return D3D_OK;
}

HRESULT RecordingDevice::DoDraw(const DrawSource& source)
{
    RecordedDraw draw{};
    draw.texture = BoundTexture(0);
    draw.primitiveCount = source.primitiveCount;
    draw.numVertices = source.numVertices;
    // Copies all 210 slots, also those without an enumerator, so a test can index the record by
    // the state's own number.
    for (int i = 0; i < D3DRS_COUNT; ++i)
        draw.renderStates[i] = RenderState(static_cast<D3DRENDERSTATETYPE>(i));
    draw.scissor = ScissorRect();
    draw.addressU = SamplerState(0, D3DSAMP_ADDRESSU);
    draw.addressV = SamplerState(0, D3DSAMP_ADDRESSV);
    draw.view = Transform(D3DTS_VIEW);
    draw.projection = Transform(D3DTS_PROJECTION);
    draw.world = Transform(D3DTS_WORLD);
    // Indices are flattened: 0,1,2,0,2,3 with a stride of 24 give six vertices, the fifth read
    // from byte 48.
    draw.vertices.resize(source.indexCount);
    for (UINT i = 0; i < source.indexCount; ++i)
        std::memcpy(&draw.vertices[i], source.vertices + size_t(source.indices[i]) * source.stride,
                    sizeof(RecordedVertex));
    draws.push_back(std::move(draw));
    return D3D_OK;
}

HRESULT RecordingDevice::DoPresent()
{
    ++presents;
    return D3D_OK;
}

HRESULT RecordingDevice::DoReset(const D3DPRESENT_PARAMETERS&)
{
    ++resets;
    return failReset ? D3DERR_DEVICELOST : D3D_OK;
}

DWORD RecordingDirect3D::Release()
{
    DWORD count = --m_RefCount;
    if (count == 0)
        delete this;
    return count;
}

HRESULT RecordingDirect3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode)
{
    if (adapter != 0 || !mode)
        return D3DERR_INVALIDCALL;
    *mode = D3DDISPLAYMODE{1366, 768, 60, D3DFMT_X8R8G8B8};
    return D3D_OK;
}

HRESULT RecordingDirect3D::CreateDevice(UINT adapter, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS* params,
                                        IDirect3DDevice9** device)
{
    // Counted before the checks, so refused calls are included.
    ++creations;
    if (!device || !params || adapter != 0)
        return D3DERR_INVALIDCALL;
    *device = nullptr;
    // With failCreations at 2, two valid calls fail and the third succeeds; lastDevice is
    // untouched by a failure.
    if (failCreations > 0)
    {
        --failCreations;
        return D3DERR_NOTAVAILABLE;
    }
    lastDevice = new RecordingDevice(*params);
    // Copied once; changing the factory's flag later does not reach this device.
    lastDevice->failBuffers = failBuffers;
    *device = lastDevice;
    return D3D_OK;
}

RecordingDirect3D* CreateRecordingDirect3D()
{
    return new RecordingDirect3D();
}

const std::vector<uint8_t>* TexturePixels(IDirect3DBaseTexture9* texture)
{
    // The result points into the texture and is valid only while the texture lives.
    SoftTexture* soft = texture ? dynamic_cast<SoftTexture*>(texture) : nullptr;
    return soft ? &soft->Pixels() : nullptr;
}
} // namespace d3d9

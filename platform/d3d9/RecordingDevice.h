#pragma once
// A Direct3D stand-in for unit tests: it keeps every state like a device,
// checks the calls the same way, and records draws instead of drawing.
#include "d3d9/DeviceBase.h"

#include <utility>
#include <vector>

namespace d3d9
{
struct RecordedVertex
{
    float x, y, z;
    DWORD color;
    float u, v;
};

struct RecordedDraw
{
    IDirect3DBaseTexture9* texture; // identity only; may be released since
    UINT primitiveCount;
    UINT numVertices;
    DWORD renderStates[D3DRS_COUNT];
    RECT scissor;
    DWORD addressU;
    DWORD addressV;
    D3DMATRIX view, projection, world;
    std::vector<RecordedVertex> vertices; // in index order, one per index
};

class RecordingDevice final : public DeviceBase
{
public:
    explicit RecordingDevice(const D3DPRESENT_PARAMETERS& params) : DeviceBase(params) {}

    HRESULT TestCooperativeLevel() override { return cooperativeLevel; }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** buffer, HANDLE* shared) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, HANDLE* shared) override;

    std::vector<RecordedDraw> draws;
    std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> renderStateLog;
    int clears = 0;
    int presents = 0;
    int resets = 0;
    DWORD lastClearFlags = 0;

    // Knobs for failure paths.
    HRESULT cooperativeLevel = D3D_OK;
    bool failReset = false;
    bool failBuffers = false;

protected:
    HRESULT DoClear(DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    HRESULT DoDraw(const DrawSource& source) override;
    HRESULT DoPresent() override;
    HRESULT DoReset(const D3DPRESENT_PARAMETERS& params) override;
};

// The interface object of the stand-in. The first failCreations calls of
// CreateDevice fail; failBuffers makes the device refuse buffers.
class RecordingDirect3D final : public IDirect3D9
{
public:
    DWORD AddRef() override { return ++m_RefCount; }
    DWORD Release() override;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) override;

    int failCreations = 0;
    bool failBuffers = false;
    int creations = 0;
    RecordingDevice* lastDevice = nullptr; // not owned

private:
    ~RecordingDirect3D() override = default;
    DWORD m_RefCount = 1;
};

// Holds one reference for the caller.
RecordingDirect3D* CreateRecordingDirect3D();

// Texel bytes (B, G, R, A rows) of a texture made by either device; empty for others.
const std::vector<uint8_t>* TexturePixels(IDirect3DBaseTexture9* texture);
} // namespace d3d9

/*
 * Declares the common base of the Direct3D 9 devices. Public calls validate and record into
 * private tables; the protected Do... hooks then carry out what needs a real target, reading the
 * recorded state back through the const accessors. Lifetime is by reference count, and two shared
 * objects, the texture host and the live-buffer counter, are handed to the resources so that they
 * can outlive the device.
 */
#pragma once
// Inside platform/d3d9 only: what the GL device and the recording stand-in
// share: state tables, resources, validation of the calls. Subclasses only
// clear, draw, present and reset.
#include "d3d9/SoftTexture.h"

#include <atomic>
#include <memory>

namespace d3d9
{
// Bounds both texture sides in CreateTexture and is reported in the caps.
constexpr UINT kMaxTextureSide = 8192;
// Sizes the texture, stage and sampler tables alike, so one check against it covers all three.
constexpr int kStages = 8;

class DeviceBase : public IDirect3DDevice9
{
public:
    DWORD AddRef() override { return ++m_RefCount; }
    DWORD Release() override;

    // The device never reports itself lost, so callers polling this get no cue to reset.
    HRESULT TestCooperativeLevel() override { return D3D_OK; }
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* shared) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** buffer, HANDLE* shared) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, HANDLE* shared) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetScissorRect(const RECT* rect) override;
    HRESULT GetScissorRect(RECT* rect) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int baseVertex, UINT minIndex, UINT numVertices,
                                 UINT startIndex, UINT primitiveCount) override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Present(const RECT* source, const RECT* dest, HWND window, const RGNDATA* dirty) override;

    // For subclasses and other trusted callers of the concrete type: unlike GetRenderState, these
    // accessors don't check their arguments, which must lie inside the tables.
    DWORD RenderState(D3DRENDERSTATETYPE state) const { return m_RenderStates[state]; }
    DWORD SamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type) const
    {
        return m_SamplerStates[sampler][type];
    }
    DWORD StageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type) const { return m_StageStates[stage][type]; }
    const D3DMATRIX& Transform(D3DTRANSFORMSTATETYPE state) const;
    const RECT& ScissorRect() const { return m_Scissor; }
    // Adds no reference; the pointer is good only while the texture stays bound or is held
    // elsewhere. Null means nothing is bound.
    IDirect3DBaseTexture9* BoundTexture(DWORD stage = 0) const { return m_Textures[stage]; }
    DWORD FVF() const { return m_FVF; }
    bool InScene() const { return m_InScene; }
    const D3DPRESENT_PARAMETERS& Params() const { return m_Params; }

    // What a validated indexed draw reads.
    struct DrawSource
    {
        const uint8_t* vertices; // the stream's first byte plus the base vertex
        UINT stride;
        const uint16_t* indices; // from the start index on
        UINT indexCount;
        // Taken from the draw call as given, and not compared with the real range below.
        UINT minIndex;
        UINT numVertices;
        UINT lowestIndex; // the range the indices really use
        UINT highestIndex;
        D3DPRIMITIVETYPE type;
        UINT primitiveCount;
    };

protected:
    explicit DeviceBase(const D3DPRESENT_PARAMETERS& params);
    // Protected, so outside code can't delete a device directly and has to go through Release.
    ~DeviceBase() override;

    virtual HRESULT DoClear(DWORD flags, D3DCOLOR color, float z, DWORD stencil) = 0;
    // Called only after every check has passed; the pointers in source belong to the bound
    // buffers.
    virtual HRESULT DoDraw(const DrawSource& source) = 0;
    virtual HRESULT DoPresent() = 0;
    // Runs before m_Params changes, so Params() still shows the old values here and the new ones
    // come as the argument.
    virtual HRESULT DoReset(const D3DPRESENT_PARAMETERS& params) = 0;

    void ResetStates();

    // Shared with each texture, so its mutex and alive flag remain valid after the device is gone.
    std::shared_ptr<TextureHost> m_Host = std::make_shared<TextureHost>();
    D3DPRESENT_PARAMETERS m_Params;

private:
    // Starts at 1 for the creator, whose Release destroys the device if nobody else added a
    // reference.
    std::atomic<DWORD> m_RefCount{1};
    // Handed to default-pool buffers only; Reset refuses to run while it is above zero. Shared,
    // because a buffer may be released after the device.
    std::shared_ptr<std::atomic<int>> m_LiveDefaultPool = std::make_shared<std::atomic<int>>(0);
    DWORD m_RenderStates[D3DRS_COUNT]{};
    RECT m_Scissor{};
    DWORD m_StageStates[kStages][D3DTSS_COUNT]{};
    DWORD m_SamplerStates[kStages][D3DSAMP_COUNT]{};
    D3DMATRIX m_View{};
    D3DMATRIX m_Projection{};
    D3DMATRIX m_World{};
    // Each non-null entry owns one reference, as do m_Stream and m_Indices.
    IDirect3DBaseTexture9* m_Textures[kStages]{};
    VertexBuffer* m_Stream = nullptr;
    // Added in bytes ahead of the base vertex: offset 48, base vertex 2 and stride 24 start
    // reading at byte 96.
    UINT m_StreamOffset = 0;
    UINT m_StreamStride = 0;
    IndexBuffer* m_Indices = nullptr;
    DWORD m_FVF = 0;
    bool m_InScene = false;
};
} // namespace d3d9

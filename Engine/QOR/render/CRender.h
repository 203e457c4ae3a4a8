#pragma once
#include "QOR/core/CMesh.h"
#include "QOR/core/DesignSize.h"
#include "QOR/core/Vector.h"
#include "QOR/render/BlendMode.h"
#include "QOR/render/Texture.h"

#include "d3d9/d3dx9.h"

#include <cstdint>
#include <functional>

namespace QOR
{
using RenderMode = int;

// What the device and the view are made from: the source the owner handed over
// (the engine's display metrics, main window and full-screen flag), or else
// the setup given to SetSetup.
struct RenderSetup
{
    Vector windowSize{kDesignWidth, kDesignHeight};
    float scale = 1.0f;
    Vector scaledDesignSize{kDesignWidth, kDesignHeight};
    HWND window = nullptr;
    bool fullscreen = false;
};

// Owns the Direct3D device and draws everything as textured quads, batched in
// one dynamic vertex and index buffer. Without a device or buffers every
// drawing operation does nothing. Main thread only, except that textures may
// be created on the device from other threads.
class CRender
{
public:
    static constexpr int kMaxQuads = 3000;
    static constexpr UINT kVertexBufferBytes = kMaxQuads * 4 * sizeof(MeshVertex);
    static constexpr UINT kIndexBufferBytes = kMaxQuads * 6 * sizeof(uint16_t);
    static constexpr DWORD kMeshFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

    CRender();
    virtual ~CRender();
    CRender(const CRender&) = delete;
    CRender& operator=(const CRender&) = delete;

    virtual void SetRenderMode(RenderMode mode);
    virtual void Flush(bool relock);

    // Creates the device (five attempts) or resets the one there is. After a
    // failed Reset the device is kept without buffers, so nothing draws until
    // CheckDevice resets it again.
    void CreateDevice();
    void CheckDevice();
    void BeginFrame();
    // EndScene and Present, only when BeginFrame began a scene.
    void EndFrame();
    void AddMesh(const Texture* record, const CMesh& mesh);
    void SetBlendMode(BlendMode mode);
    void SetWrap(bool on);
    const Vector& GetViewSize() const { return m_ViewSize; }
    void DrawLine(const Vector& from, const Vector& to, uint32_t color, float width);
    // Where a point given as the meshes give theirs lands in the back buffer,
    // in pixels from its top left; false before a device set the transforms.
    bool ToBackBufferPixels(float x, float y, float& px, float& py) const;
    // Video frames: bytes per pixel 3 (R,G,B) or 4 (R,G,B,A). The texture is
    // made on first use; a frame larger than it is cut to the texture's size.
    void UpdateTexture(const uint8_t* bytes, int bpp, float width, float height, Texture& record);
    void UpdateTextureSplitAlpha(const uint8_t* bytes, float width, float height, Texture& record);
    // B, G, R, A bytes: the texture's own layout, copied a row at a time.
    void UpdateTextureBgra(const uint8_t* bytes, float width, float height, Texture& record);

    // Drops the current texture and unbinds it, so the next quad binds its own.
    void ForgetCurrentTexture();
    // Used when no setup source was handed over (tests, tools).
    void SetSetup(const RenderSetup& setup) { m_Setup = setup; }
    // Read by every CreateDevice; an empty function falls back to SetSetup's.
    void SetSetupSource(std::function<RenderSetup()> source);
    // Run by CreateDevice: lost before the device is (re)made, restored after
    // it succeeded (the engine's scenes drop and remake what lives on it).
    void SetDeviceHooks(std::function<void()> lost, std::function<void()> restored);
    bool CanDraw() const { return m_Device && m_VertexBuffer && m_IndexBuffer; }

    // Releases the buffers and the device (the interface object stays).
    void ReleaseDevice();

    bool m_Wrap = false;
    Vector m_ViewSize;
    IDirect3D9* m_D3D = nullptr; // owned; released with the renderer
    IDirect3DDevice9* m_Device = nullptr;
    IDirect3DVertexBuffer9* m_VertexBuffer = nullptr;
    IDirect3DIndexBuffer9* m_IndexBuffer = nullptr;
    CMesh m_LineMesh;
    Vector m_LineNormal;
    MeshVertex* m_LockedVertices = nullptr;
    uint16_t* m_LockedIndices = nullptr;
    D3DXMATRIX m_View{};
    D3DXMATRIX m_Projection{};
    D3DXMATRIX m_World{};
    D3DCAPS9 m_Caps{};
    IDirect3DTexture9* m_CurrentTexture = nullptr;
    BlendMode m_BlendMode = BLEND_NORMAL;
    RenderMode m_RenderMode = -1;
    int m_BatchQuads = 0;
    int m_BatchTriangles = 0;
    int m_BatchVertexBytes = 0;
    int m_BatchVertices = 0;

    // Draw calls since BeginFrame and since construction.
    int m_FrameDrawCalls = 0;
    long m_TotalDrawCalls = 0;

private:
    RenderSetup GatherSetup() const;
    void ReleaseBuffers();
    bool LockBuffers();
    void UnlockBuffers();
    void ApplySpriteStates();
    void ApplyBlendFactors();
    void ApplyAddressing();
    void SetStageTexture(IDirect3DTexture9* texture);
    IDirect3DTexture9* EnsureVideoTexture(int width, int height, Texture& record);
    IDirect3DTexture9* LockVideoTexture(int width, int height, Texture& record, D3DLOCKED_RECT& locked,
                                        int& cw, int& ch);

    RenderSetup m_Setup;
    std::function<RenderSetup()> m_SetupSource;
    std::function<void()> m_OnDeviceLost;
    std::function<void()> m_OnDeviceRestored;
    bool m_Locked = false;
    bool m_InScene = false;
};
} // namespace QOR

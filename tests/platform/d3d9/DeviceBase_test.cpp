/*
 * Checks what the Direct3D 9 device accepts and refuses: texture sides, lock ranges, draws against
 * their buffers, and Reset while buffers are held. Calls go through the plain IDirect3DDevice9
 * interface, and the recording device then shows which draws got through and which texture is
 * bound. Most cases sit right at a limit, with one value that just fits and one that is a single
 * step too far.
 */
#include "d3d9/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Only base carries a reference to release; device is taken from lastDevice and is not released
// separately.
struct Device
{
    Device()
    {
        d3d = d3d9::CreateRecordingDirect3D();
        D3DPRESENT_PARAMETERS params{};
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &base);
        device = d3d->lastDevice;
    }
    ~Device()
    {
        base->Release();
        d3d->Release();
    }
    d3d9::RecordingDirect3D* d3d = nullptr;
    IDirect3DDevice9* base = nullptr;
    d3d9::RecordingDevice* device = nullptr;
};

TEST(DeviceBase, TextureSidesUpToTheLimitAreAccepted)
{
    Device d;
    struct Case
    {
        UINT width, height;
        bool ok;
    };
    // A side of 8192 is the largest accepted, in either direction, and a side of zero is refused.
    const Case cases[] = {
        {8191, 1, true}, {8192, 1, true}, {8193, 1, false}, {1, 8193, false}, {0, 4, false}};
    for (const Case& c : cases)
    {
        IDirect3DTexture9* texture = nullptr;
        HRESULT hr = d.base->CreateTexture(c.width, c.height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                           &texture, nullptr);
        EXPECT_EQ(SUCCEEDED(hr), c.ok) << c.width << "x" << c.height;
        EXPECT_EQ(texture != nullptr, c.ok);
        if (texture)
            texture->Release();
    }
}

TEST(DeviceBase, LocksStayInsideTheirBuffers)
{
    Device d;
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(d.base->CreateVertexBuffer(96, 0, 0x142, D3DPOOL_DEFAULT, &vb, nullptr), D3D_OK);
    void* p = nullptr;
    // 48 + 49 = 97 is one byte past the 96-byte buffer; 48 + 48 ends exactly at its end.
    EXPECT_TRUE(FAILED(vb->Lock(48, 49, &p, 0)));
    EXPECT_EQ(vb->Lock(48, 48, &p, 0), D3D_OK);
    EXPECT_TRUE(FAILED(vb->Lock(0, 0, &p, 0))); // already locked
    vb->Unlock();
    IDirect3DTexture9* texture = nullptr;
    d.base->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked{};
    // The right edge of 5 lies one texel outside the 4 x 4 texture.
    RECT outside{0, 0, 5, 4};
    RECT inside{1, 2, 4, 4};
    EXPECT_TRUE(FAILED(texture->LockRect(0, &locked, &outside, 0)));
    ASSERT_EQ(texture->LockRect(0, &locked, &inside, 0), D3D_OK);
    // The pointer must be at the rectangle's corner: row 2 of 4 texels plus column 1 is texel 9,
    // at 4 bytes each 36 bytes in.
    EXPECT_EQ(static_cast<uint8_t*>(locked.pBits) - d3d9::TexturePixels(texture)->data(), (2 * 4 + 1) * 4);
    texture->UnlockRect(0);
    texture->Release();
    vb->Release();
}

// Draws that would read past their buffers, or from locked ones, are refused.
TEST(DeviceBase, DrawsAreCheckedAgainstTheirBuffers)
{
    Device d;
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    // Room for exactly four vertices of 24 bytes and six 16-bit indices, which is two triangles.
    d.base->CreateVertexBuffer(4 * 24, 0, 0x142, D3DPOOL_DEFAULT, &vb, nullptr);
    d.base->CreateIndexBuffer(6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &ib, nullptr);
    d.base->SetFVF(0x142);
    d.base->SetStreamSource(0, vb, 0, 24);
    d.base->SetIndices(ib);
    // Writes two triangles that differ only in the last index: 3 is the last vertex of the buffer,
    // 4 is one past it.
    auto fill = [&](uint16_t last)
    {
        void* p = nullptr;
        ib->Lock(0, 0, &p, 0);
        const uint16_t indices[6] = {0, 1, 2, 3, 2, last};
        std::memcpy(p, indices, sizeof(indices));
        ib->Unlock();
    };
    d.base->BeginScene();
    fill(3);
    EXPECT_EQ(d.base->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    // Three triangles need nine indices, and the buffer has six.
    EXPECT_TRUE(FAILED(d.base->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 3)));
    // A base vertex of 1 turns index 3 into vertex 4, past the end.
    EXPECT_TRUE(FAILED(d.base->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2)));
    fill(4);
    EXPECT_TRUE(FAILED(d.base->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2)));
    fill(3);
    void* p = nullptr;
    // The indices are valid again, so the open lock on the vertex buffer is the one thing left to
    // refuse the draw.
    vb->Lock(0, 0, &p, D3DLOCK_DISCARD);
    EXPECT_TRUE(FAILED(d.base->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2)));
    vb->Unlock();
    d.base->EndScene();
    // Refused draws must not be recorded, so only the first one counts.
    EXPECT_EQ(d.device->draws.size(), 1u);

    // Reset refuses while the caller still holds default-pool buffers.
    D3DPRESENT_PARAMETERS params{};
    EXPECT_TRUE(FAILED(d.base->Reset(&params)));
    // Both buffers are still bound to the device here. Reset must succeed once the caller's own
    // references are gone.
    vb->Release();
    ib->Release();
    EXPECT_EQ(d.base->Reset(&params), D3D_OK);
    DWORD blend = 0;
    d.base->GetRenderState(D3DRS_SRCBLEND, &blend);
    EXPECT_EQ(blend, DWORD(D3DBLEND_ONE));
}

TEST(DeviceBase, BoundTextureOutlivesItsLastOutsideReference)
{
    Device d;
    IDirect3DTexture9* texture = nullptr;
    d.base->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    d.base->SetTexture(0, texture);
    // From here on the device's binding alone keeps the texture alive.
    texture->Release();
    ASSERT_EQ(d.device->BoundTexture(0), texture);
    D3DSURFACE_DESC desc{};
    EXPECT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK); // still alive (checked by the sanitizers)
    // Unbinding gives up that last reference, so the pointer must not be used afterwards.
    d.base->SetTexture(0, nullptr);
}
} // namespace

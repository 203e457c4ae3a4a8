/*
 * Defines the Direct3D entry points for a build without a device of its own: creation yields null
 * and image loading fails, while D3DXCreateTexture still forwards to any device it is given, with
 * one level.
 */
#include "d3d9/d3dx9.h"

IDirect3D9* Direct3DCreate9(UINT)
{
    return nullptr;
}

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture)
{
    if (!device || !texture)
        return D3DERR_INVALIDCALL;
    (void)mipLevels;
    return device->CreateTexture(width, height, 1, usage, format, pool, texture, nullptr);
}

HRESULT D3DXGetImageInfoFromFileInMemory(const void*, UINT, D3DXIMAGE_INFO*)
{
    // Fails without writing to the info structure.
    return E_FAIL;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9*, const void*, UINT, UINT, UINT, UINT, DWORD,
                                            D3DFORMAT, D3DPOOL, DWORD, DWORD, D3DCOLOR, D3DXIMAGE_INFO*,
                                            PALETTEENTRY*, IDirect3DTexture9**)
{
    return E_FAIL;
}

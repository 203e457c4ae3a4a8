/*
 * Creates textures through the device, either empty or from an image file in memory. The image
 * path decodes to four-byte pixels first, then creates a texture of the same size, locks it and
 * copies the rows. FillInfo turns the decoder's header into the D3DX description for both the info
 * query and the loader.
 */
#include "d3d9/ImageCodecs.h"
#include "d3d9/d3dx9.h"

#include <cstring>

namespace
{
D3DXIMAGE_FILEFORMAT FileFormat(d3d9::ImageKind kind)
{
    switch (kind)
    {
    case d3d9::ImageKind::Png:
        return D3DXIFF_PNG;
    case d3d9::ImageKind::Jpeg:
        return D3DXIFF_JPG;
    default:
        return D3DXIFF_BMP;
    }
}

void FillInfo(const d3d9::ImageHeader& header, D3DXIMAGE_INFO* info)
{
    *info = D3DXIMAGE_INFO{};
    info->Width = header.width;
    info->Height = header.height;
    info->Depth = 1;
    info->MipLevels = 1;
    // Describes the source image; the texture made from it is A8R8G8B8 either way.
    info->Format = header.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    info->ResourceType = D3DRTYPE_TEXTURE;
    info->ImageFileFormat = FileFormat(header.kind);
}
} // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture)
{
    // The device is called with one level whatever mip count the caller passed, and an unknown
    // format becomes A8R8G8B8.
    if (!device || !texture)
        return D3DERR_INVALIDCALL;
    if (format == D3DFMT_UNKNOWN)
        format = D3DFMT_A8R8G8B8;
    return device->CreateTexture(width, height, 1, usage, format, pool, texture, nullptr);
}

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info)
{
    d3d9::ImageHeader header;
    if (!info || !data || !d3d9::ReadImageHeader(static_cast<const uint8_t*>(data), size, header))
        return D3DERR_INVALIDCALL;
    FillInfo(header, info);
    return D3D_OK;
}

// The image is stored at its own size in A8R8G8B8 (one level); the size, mip
// and filter arguments are accepted as given by the texture manager.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT, UINT,
                                            UINT, DWORD usage, D3DFORMAT, D3DPOOL pool, DWORD, DWORD,
                                            D3DCOLOR, D3DXIMAGE_INFO* sourceInfo, PALETTEENTRY*,
                                            IDirect3DTexture9** texture)
{
    if (!device || !texture || !data)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    d3d9::ImageHeader header;
    std::vector<uint8_t> pixels;
    // Decoding comes before creation, so a broken image never costs a texture.
    if (!d3d9::DecodeImage(static_cast<const uint8_t*>(data), size, header, pixels))
        return D3DERR_INVALIDCALL;
    // Kept in a local until the pixels are in, so the caller sees either null or a filled texture.
    IDirect3DTexture9* created = nullptr;
    HRESULT hr = device->CreateTexture(header.width, header.height, 1, usage, D3DFMT_A8R8G8B8, pool, &created,
                                       nullptr);
    if (FAILED(hr) || !created)
        return FAILED(hr) ? hr : D3DERR_INVALIDCALL;
    D3DLOCKED_RECT locked{};
    if (FAILED(created->LockRect(0, &locked, nullptr, 0)) || !locked.pBits)
    {
        // The caller never receives this texture, so its only reference must be dropped here.
        created->Release();
        return D3DERR_INVALIDCALL;
    }
    size_t rowBytes = size_t(header.width) * 4;
    // Copied row by row because the texture's pitch may be larger than width * 4, while the
    // decoded rows lie tightly packed.
    for (unsigned y = 0; y < header.height; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch,
                    pixels.data() + y * rowBytes, rowBytes);
    created->UnlockRect(0);
    // Written only on success; a failed load leaves the caller's structure as it was.
    if (sourceInfo)
        FillInfo(header, sourceInfo);
    *texture = created;
    return D3D_OK;
}

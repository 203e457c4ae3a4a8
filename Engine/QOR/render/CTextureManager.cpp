/*
 * Turns the bytes of image files into Direct3D textures on the renderer's device, and reads back
 * which texels of a texture are visible. A resource's bytes go through CreateTexture to
 * CreateTextureFromMemory, which decodes PNG data and copies it in row by row, or hands other
 * formats to D3DX. The resulting record carries one reference, which ReleaseTexture gives back.
 * The placeholder is painted from a computed pattern instead and belongs to the manager, which
 * releases it on destruction.
 */
#include "QOR/render/CTextureManager.h"

#include "QOR/core/Log.h"
#include "QOR/core/StringUtils.h"
#include "QOR/render/CRender.h"
#include "QOR/resource/CTextureResource.h"

#include "d3d9/d3dx9.h"
#include "png/PngCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QOR
{
namespace
{
const char* const kUndecodable = "image cannot be decoded";
const char* const kNoDevice = "no device to make the texture on";
const char* const kNoTexture = "the device cannot make the texture";

// Copies tightly packed BGRA rows into level 0 of the texture.
bool FillTexture(IDirect3DTexture9* texture, const uint8_t* pixels, int width, int height, size_t rowBytes)
{
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD)) || !locked.pBits)
        return false;
    // The copy goes row by row because Pitch, the driver's distance between rows, may be larger
    // than width * 4.
    size_t copy = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                    pixels + static_cast<size_t>(y) * rowBytes, copy);
    texture->UnlockRect(0);
    return true;
}
} // namespace

CTextureManager::~CTextureManager()
{
    ReleaseTexture(m_Placeholder);
}

IDirect3DDevice9* CTextureManager::GetDevice() const
{
    return m_Render ? m_Render->m_Device : nullptr;
}

bool CTextureManager::CreateTexture(CTextureResource* resource)
{
    if (!resource)
        return false;
    // Filled locally first, so the resource's own record is replaced once the outcome is known;
    // the failure text goes straight into the resource.
    Texture record;
    if (!CreateTextureFromMemory(resource->GetPath(), resource->m_Data.get(), resource->m_Size, record,
                                 &resource->m_LoadError))
    {
        resource->m_Texture = Texture();
        return false;
    }
    // This plain copy passes the reference to the resource: the local record is dropped without a
    // release, so the count stays right.
    resource->m_Texture = record;
    resource->m_Width = static_cast<int>(record.size.x);
    resource->m_Height = static_cast<int>(record.size.y);
    resource->FreeData();
    return true;
}

bool CTextureManager::CreateTextureFromMemory(const std::string& path, const uint8_t* data, size_t size,
                                              Texture& out, std::string* failure)
{
    auto fail = [failure](const char* why)
    {
        if (failure)
            *failure = why;
        return false;
    };
    IDirect3DDevice9* device = GetDevice();
    if (GetExtension(path) == "png")
    {
        // The device is tested after decoding, so a damaged PNG is reported as undecodable even
        // without a device; the D3DX path below reports the missing device first.
        pngio::PngImage image;
        if (!pngio::DecodePng(data, size, image))
            return fail(kUndecodable);
        if (!image.hasAlpha)
            return fail("image has no alpha channel");
        if (!device)
            return fail(kNoDevice);
        IDirect3DTexture9* texture = nullptr;
        if (FAILED(device->CreateTexture(image.width, image.height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                         &texture, nullptr)) ||
            !texture)
            return fail(kNoTexture);
        if (!FillTexture(texture, image.pixels.data(), image.width, image.height, image.rowBytes))
        {
            // out has not been written yet, so the new texture's reference must be given back here
            // or it leaks.
            texture->Release();
            return fail(kNoTexture);
        }
        out.size = Vector(static_cast<float>(image.width), static_cast<float>(image.height), 0.0f);
        out.texture = texture;
        return true;
    }

    D3DXIMAGE_INFO info{};
    IDirect3DTexture9* texture = nullptr;
    // A size that does not fit a UINT becomes 0 instead of wrapping to a wrong length: 0x100000010
    // would otherwise be passed as 16.
    UINT bytes = size > 0xFFFFFFFFu ? 0 : static_cast<UINT>(size);
    // The order of these tests matters: device and data are checked before D3DX sees them, and
    // info must be filled before its fields are passed on to the second call.
    if (!device || !data || FAILED(D3DXGetImageInfoFromFileInMemory(data, bytes, &info)) ||
        FAILED(D3DXCreateTextureFromFileInMemoryEx(
            device, data, bytes, info.Width, info.Height, info.MipLevels, 0, info.Format, D3DPOOL_MANAGED,
            D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture)) ||
        !texture)
    {
        LogInfo("Failed to load texture from memory!");
        return fail(device ? kUndecodable : kNoDevice);
    }
    out.size = Vector(static_cast<float>(info.Width), static_cast<float>(info.Height), 0.0f);
    out.texture = texture;
    return true;
}

void CTextureManager::CreatePlaceholderTexture()
{
    // The size is set even when no texture can be made. The check below makes a repeated call keep
    // the existing texture instead of leaking it.
    m_Placeholder.size = Vector(32.0f, 32.0f, 0.0f);
    IDirect3DDevice9* device = GetDevice();
    if (m_Placeholder.texture || !device)
        return;
    static const uint8_t kRed[4] = {0, 0, 255, 255};
    static const uint8_t kYellow[4] = {0, 255, 255, 255};
    static const uint8_t kBlue[4] = {255, 0, 0, 255};
    uint8_t pixels[32 * 32 * 4];
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            // A red bar covers columns 12 to 20; beside it rows 0 to 15 are yellow and rows 16 to
            // 31 blue. The bytes are stored blue, green, red, alpha.
            const uint8_t* colour = std::abs(x - 16) <= 4 ? kRed : (y < 16 ? kYellow : kBlue);
            std::memcpy(pixels + y * 128 + x * 4, colour, 4);
        }
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)) ||
        !texture)
        return;
    if (!FillTexture(texture, pixels, 32, 32, 128))
    {
        texture->Release();
        return;
    }
    m_Placeholder.texture = texture;
}

void CTextureManager::ReleaseTexture(Texture& record)
{
    // Clearing the pointer makes a second call on the same record harmless, but copies of the
    // record keep the old pointer and must not be used afterwards.
    if (record.texture)
        record.texture->Release();
    record.texture = nullptr;
}

AlphaMask CTextureManager::GetAlphaMask(const Texture& record, float x0, float y0, float x1, float y1)
{
    AlphaMask mask;
    // The negated comparisons also turn away NaN edges.
    if (!record.texture || !(x1 >= x0) || !(y1 >= y0))
        return mask;
    // One column is counted past the distance: x0 = 2 and x1 = 5 give 4 columns, of which texels
    // 2, 3 and 4 are read and the last stays 0, as the right edge is exclusive. Equal edges give
    // one column of zeros.
    double columnsF = std::trunc(static_cast<double>(x1) - x0 + 1.0);
    double rowsF = std::trunc(static_cast<double>(y1) - y0 + 1.0);
    // Bounds the allocation, and keeps the starts small enough that the casts to int and startX +
    // i cannot overflow.
    if (columnsF > pngio::kMaxImageSide + 1 || rowsF > pngio::kMaxImageSide + 1 || !(std::fabs(x0) < 1e9f) ||
        !(std::fabs(y0) < 1e9f))
        return mask;
    int columns = static_cast<int>(columnsF);
    int rows = static_cast<int>(rowsF);
    // From here on a failure returns a mask of full size filled with zeros, whereas the returns
    // above give an empty one.
    mask.assign(columns, std::vector<uint8_t>(rows, 0));

    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT locked{};
    if (FAILED(record.texture->GetLevelDesc(0, &desc)))
        return mask;
    RECT area{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
    if (FAILED(record.texture->LockRect(0, &locked, &area, D3DLOCK_READONLY)) || !locked.pBits)
        return mask;
    int width = static_cast<int>(desc.Width);
    int height = static_cast<int>(desc.Height);
    int startX = static_cast<int>(x0);
    int startY = static_cast<int>(y0);
    for (int i = 0; i < columns; ++i)
    {
        int x = startX + i;
        // Skipped texels keep their 0, so parts of the rectangle outside the texture read as
        // transparent.
        if (!(static_cast<float>(x) < x1) || x < 0 || x >= width)
            continue;
        for (int j = 0; j < rows; ++j)
        {
            int y = startY + j;
            if (!(static_cast<float>(y) < y1) || y < 0 || y >= height)
                continue;
            const uint8_t* texel = static_cast<const uint8_t*>(locked.pBits) +
                                   static_cast<size_t>(y) * locked.Pitch + static_cast<size_t>(x) * 4;
            mask[i][j] = texel[3] != 0 ? 1 : 0;
        }
    }
    record.texture->UnlockRect(0);
    return mask;
}
} // namespace QOR

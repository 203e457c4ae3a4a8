// Image bytes through the texture manager: our PNG decoder for ".png", the
// D3DX readers (PNG, JPEG, BMP) for ".jpg", onto the recording device.
#include "FuzzStartUp.h"
#include "QOR/render/CRender.h"
#include "QOR/render/CTextureManager.h"

#include "d3d9/RecordingDevice.h"
#include "png/PngCodec.h"

#include <cstddef>
#include <cstdint>

namespace
{
struct Fixture
{
    Fixture()
    {
        render.m_D3D = d3d9::CreateRecordingDirect3D();
        render.CreateDevice();
    }
    QOR::CRender render;
    QOR::CTextureManager textures{&render};
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::FuzzStartUp();
    static Fixture* fixture = new Fixture();
    pngio::PngImage image;
    if (pngio::DecodePng(data, size, image))
    {
        size_t expected = image.rowBytes * size_t(image.height);
        if (image.pixels.size() != expected || image.width <= 0 || image.height <= 0)
            __builtin_trap();
    }
    for (const char* path : {"fuzz.png", "fuzz.jpg"})
    {
        QOR::Texture texture;
        if (fixture->textures.CreateTextureFromMemory(path, data, size, texture))
            fixture->textures.ReleaseTexture(texture);
    }
    return 0;
}

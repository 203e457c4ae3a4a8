#pragma once
#include "QOR/core/Vector.h"

class IDirect3DTexture9;

namespace QOR
{
// A texture and its size in pixels. The record holds one reference to the
// Direct3D texture; whoever owns the record releases it through
// CTextureManager::ReleaseTexture. Copies share the reference without counting.
struct Texture
{
    Vector size;
    IDirect3DTexture9* texture = nullptr;
};
} // namespace QOR

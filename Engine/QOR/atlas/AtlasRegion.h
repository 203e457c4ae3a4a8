#pragma once
#include "QOR/core/CMesh.h"
#include "QOR/core/Vector.h"

#include <string>

namespace QOR
{
// One image inside an atlas texture.
struct AtlasRegion
{
    std::string m_TexturePath; // atlas folder + "/" + the atlas image's file name
    std::string m_AtlasName;   // the atlas file's name without its extension
    UVRect m_UV;               // widened by half a texel on every side
    Vector m_Size;             // pixels
    Vector m_Offset;           // pixels: where the trimmed image sits in its frame
};
} // namespace QOR

/*
 * Turns a level id into a texture path: 12 gives "images/map/small_images/12.png".
 */
#include "map/CMapLevelImage.h"

#include <string>

namespace game
{
CMapLevelImage::CMapLevelImage(const std::string& name) : CGraphicsObject(name) {}

CMapLevelImage::~CMapLevelImage() = default;

void CMapLevelImage::SetLevelPicture(int id)
{
    m_PictureId = id;
    SetTexture(m_Folder + std::to_string(id) + ".png");
}
} // namespace game

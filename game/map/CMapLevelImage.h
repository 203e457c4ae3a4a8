#pragma once
#include "QOR/gui/CGraphicsObject.h"

namespace game
{
// The small picture of a level shown beside a hovered level button.
class CMapLevelImage : public QOR::CGraphicsObject
{
public:
    explicit CMapLevelImage(const std::string& name);
    ~CMapLevelImage() override;

    // Shows "images/map/small_images/<id>.png".
    void SetLevelPicture(int id);
    int GetLevelPicture() const { return m_PictureId; }
    // The id only; the texture stays until the next picture.
    void ForgetLevelPicture() { m_PictureId = -1; }

private:
    std::string m_Folder = "images/map/small_images/";
    int m_PictureId = -1;
};
} // namespace game

#pragma once
#include "common/CPagedWindow.h"

#include <vector>

namespace QOR
{
class CGraphicsObject;
class CLabelObject;
} // namespace QOR

namespace game
{
// The pictures of the levels, 25 thumbnails to a page in level order: the
// finished ones bright (and lighter under the mouse), the others dimmed. The
// pages turn with "left" and "right" or by dragging; a click on a finished
// thumbnail opens the whole picture over the gallery ("Gallery object").
//
// There is a thumbnail for every level the level list names, with as many
// pages as they fill; the pages are drawn clipped to the window.
class CGalleryWindow : public CPagedWindow
{
public:
    static constexpr int kPerPage = 25;

    explicit CGalleryWindow(const std::string& name) : CPagedWindow(name) {}
    ~CGalleryWindow() override;

    int OnMouseMove() override;
    int OnMouseDown(int button) override;
    int OnMouseUp(int button) override;
    // The pages' own update; never stops the objects below from updating.
    int Update() override;
    void Init() override;

    int GetFinishedCount() const { return m_FinishedCount; }
    // Level number in game order -> the sprite, null for a level not listed.
    QOR::CGraphicsObject* GetThumbnail(int level) const;

private:
    void LayoutPages();
    void OpenGalleryObject();
    // The finished thumbnail under the mouse, or -1.
    int FinishedThumbnailAtMouse() const;

    int m_FinishedCount = 0;
    // Index = level number in game order; 0 = not in the level list.
    std::vector<int> m_PictureIds;
    std::vector<QOR::CGraphicsObject*> m_Thumbnails;
    int m_PressedThumbnail = -1;
    int m_LevelsCount = 0;
};

// One level's whole picture, rebuilt from its patches where the level puts
// them. It takes clicks only once it has opened; then any click closes it.
class CGalleryObjectWindow : public CGameWindow
{
public:
    explicit CGalleryObjectWindow(const std::string& name) : CGameWindow(name) {}

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    int OnMouseUp(int button) override;
    void OnShown() override;
    // special: the picture's close button sits by the container's height.
    virtual void Init(int pictureId, bool special);
    void Hide() override;

    bool IsShown() const { return m_Shown; }

private:
    QOR::CBaseObject* m_Container = nullptr;
    bool m_Shown = false;
};
} // namespace game

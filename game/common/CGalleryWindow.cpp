/*
 * Shows level thumbnails on draggable pages and opens a finished level's picture, put together
 * from its patches. Init joins the configured level count, the current player's progress and the
 * level list into vectors indexed by level number. The mouse methods feed m_Turner and remember
 * the pressed thumbnail, so that a release can be told apart as a click or a drag. Update repeats
 * the visibility test while the pages move, and hit testing relies on its outcome. A click creates
 * a CGalleryObjectWindow, which closes itself independently of the gallery.
 */
#include "common/CGalleryWindow.h"

#include "QOR/core/Log.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/gui/XmlNumbers.h"
#include "QOR/resource/CXMLResource.h"
#include "quiltoras/CQuiltorasPlayer.h"

#include <algorithm>
#include <cstdlib>

namespace game
{
namespace
{
const char* const kLayout = "xml/screens/common/window_gallery.xml";
const char* const kObjectLayout = "xml/screens/common/window_gallery_object.xml";
const char* const kLevelList = "xml/quiltora_levels/balance.xml";
const QOR::Color kFinished(255.0f, 235.0f, 235.0f, 235.0f);
const QOR::Color kHovered(255.0f, 255.0f, 255.0f, 255.0f);
const QOR::Color kLocked(255.0f, 130.0f, 130.0f, 130.0f);

// A cached XML file for the length of one reading; an empty root when it
// could not be read.
class XmlFile
{
public:
    explicit XmlFile(const std::string& path)
    {
        QOR::CGameEngine& engine = *QOR::g_Engine;
        m_Resource = engine.m_ResourceManager.GetResource(engine.m_ResourceMap.GetRealPath(path));
    }
    ~XmlFile()
    {
        if (m_Resource)
            m_Resource->Release();
    }
    // A copy would release the same resource a second time.
    XmlFile(const XmlFile&) = delete;
    XmlFile& operator=(const XmlFile&) = delete;
    // The node points into the cached document, so it must not be used after this XmlFile is gone.
    pugi::xml_node Root() const
    {
        auto* xml = dynamic_cast<QOR::CXMLResource*>(m_Resource);
        return xml ? xml->GetDocument().first_child() : pugi::xml_node();
    }

private:
    QOR::IResource* m_Resource = nullptr;
};

// A missing or non-numeric attribute reads as 0. A level without "level_in_game" therefore falls
// below 1 and is skipped by Init.
int ReadInt(pugi::xml_node node, const char* name)
{
    return int(std::strtol(node.attribute(name).value(), nullptr, 10));
}
} // namespace

CGalleryWindow::~CGalleryWindow() = default;

void CGalleryWindow::Init()
{
    LoadLayout(kLayout);
    m_Pages = GetChild("pages_container");
    m_PageLabel = dynamic_cast<QOR::CLabelObject*>(GetChild("page_label"));
    QOR::CGameEngine& engine = *QOR::g_Engine;
    m_LevelsCount = 0;
    engine.m_Config.GetInt(m_LevelsCount, "levels_count");
    m_LevelsCount = std::max(m_LevelsCount, 0);

    m_FinishedCount = 0;
    if (quiltoras::CQuiltorasPlayer* player = quiltoras::GetCurrentPlayer())
        m_FinishedCount = player->IsAllLevelsComplete() ? m_LevelsCount : player->GetFirstOpenLevel() - 1;
    m_FinishedCount = std::clamp(m_FinishedCount, 0, m_LevelsCount);

    // One slot more than there are levels, so that the level number is the index; slot 0 stays
    // unused.
    m_PictureIds.assign(std::size_t(m_LevelsCount) + 1, 0);
    // Kept apart from the ids, because a listed level whose id reads as 0 still gets a thumbnail.
    std::vector<bool> listed(m_PictureIds.size(), false);
    {
        XmlFile levels(kLevelList);
        for (pugi::xml_node level : levels.Root().children("level"))
        {
            const int n = ReadInt(level, "level_in_game");
            if (n < 1 || n > m_LevelsCount)
            {
                QOR::LogInfo("Gallery: level %d is outside the %d levels", n, m_LevelsCount);
                continue;
            }
            // If the list names a level twice, the later entry wins.
            m_PictureIds[std::size_t(n)] = ReadInt(level, "id");
            listed[std::size_t(n)] = true;
        }
    }

    // Rounds up: 60 levels give (60 + 24) / 25 = 3 pages. An empty gallery still has one page.
    const int pageCount = std::max(1, (m_LevelsCount + kPerPage - 1) / kPerPage);
    const float pageWidth = GetSize().x;
    m_Turner.Init(m_Pages, pageCount, pageWidth);
    m_PressedThumbnail = -1;
    m_Thumbnails.assign(m_PictureIds.size(), nullptr);
    if (!m_Pages)
        return;
    for (int n = 1; n <= m_LevelsCount; ++n)
    {
        if (!listed[std::size_t(n)])
            continue;
        // Level 33 has n - 1 = 32: page 1 counted from 0, place 7 on it, so row 2 and column 3.
        // That puts it at x 335 plus one page width and y 180. The column can ignore the page only
        // because a page holds a multiple of five.
        const int page = (n - 1) / kPerPage;
        const int row = (n - 1) % kPerPage / 5 + 1;
        const int column = (n - 1) % 5 + 1;
        auto* thumbnail = new QOR::CGraphicsObject("image_" + std::to_string(n));
        thumbnail->SetTexture("images/map/small_images/" + std::to_string(m_PictureIds[std::size_t(n)]) +
                              ".png");
        // With the upper left corner as hot spot, the position is the left edge that LayoutPages
        // compares with the window.
        thumbnail->SetHotSpot(QOR::HS_UL);
        thumbnail->SetPosition(QOR::Vector(150.0f * float(column) - 115.0f + float(page) * pageWidth,
                                           115.0f * float(row) - 50.0f, 0.0f));
        thumbnail->SetColor(n <= m_FinishedCount ? kFinished : kLocked, true);
        m_Pages->AddChild(thumbnail);
        m_Thumbnails[std::size_t(n)] = thumbnail;
    }
    // The container is switched off for ordinary input, so hovering and clicking are worked out in
    // this class by FinishedThumbnailAtMouse.
    m_Pages->SetDisabled(true);
    m_Pages->SetVisible(false);
    LayoutPages();
}

QOR::CGraphicsObject* CGalleryWindow::GetThumbnail(int level) const
{
    if (level < 1 || std::size_t(level) >= m_Thumbnails.size())
        return nullptr;
    return m_Thumbnails[std::size_t(level)];
}

int CGalleryWindow::FinishedThumbnailAtMouse() const
{
    const QOR::Vector mouse = QOR::GetEngineMousePosition();
    for (int n = 1; n <= m_FinishedCount; ++n)
        if (QOR::CGraphicsObject* thumbnail = GetThumbnail(n))
            if (thumbnail->IsVisible() && thumbnail->IsContains(mouse))
                return n;
    return -1;
}

int CGalleryWindow::OnMouseDown(int button)
{
    const int result = QOR::CBaseObject::OnMouseDown(button);
    // A child that takes the press, such as a page button, starts neither a drag nor a thumbnail
    // click.
    if (result != QOR::WALK_NOT_HANDLED)
        return result;
    const QOR::Vector mouse = QOR::GetEngineMousePosition();
    if (IsContains(mouse))
    {
        m_Turner.Press(mouse.x);
        m_PressedThumbnail = FinishedThumbnailAtMouse();
    }
    // A press outside the window is taken as well, but starts no drag.
    return QOR::WALK_HIT;
}

int CGalleryWindow::OnMouseMove()
{
    const int result = QOR::CBaseObject::OnMouseMove();
    if (result != QOR::WALK_NOT_HANDLED)
        return result;
    const int hovered = FinishedThumbnailAtMouse();
    // The loop stops at the finished levels, so locked thumbnails keep their dimmed colour.
    for (int n = 1; n <= m_FinishedCount; ++n)
        if (QOR::CGraphicsObject* thumbnail = GetThumbnail(n))
            thumbnail->SetColor(n == hovered ? kHovered : kFinished, true);
    m_Turner.DragTo(QOR::GetEngineMousePosition().x);
    return QOR::WALK_HIT;
}

int CGalleryWindow::OnMouseUp(int button)
{
    const int result = QOR::CBaseObject::OnMouseUp(button);
    if (result != QOR::WALK_NOT_HANDLED)
        return result;
    if (!m_Turner.IsDragging())
        return QOR::WALK_NOT_HANDLED;
    // Distance and thumbnail are both read before Release ends the drag. A click needs a short
    // movement and the same finished thumbnail under the mouse at press and release.
    const bool click = m_Turner.GetDistance() < PageTurner::kClickDistance;
    const bool onPressed = m_PressedThumbnail > 0 && FinishedThumbnailAtMouse() == m_PressedThumbnail;
    if (m_Turner.Release())
        UpdatePageLabel();
    if (click && onPressed)
        OpenGalleryObject();
    return QOR::WALK_HIT;
}

int CGalleryWindow::Update()
{
    QOR::CBaseObject::Update();
    if (m_Turner.IsDragging() || m_Turner.IsMoving())
        LayoutPages();
    return QOR::WALK_NOT_HANDLED;
}

void CGalleryWindow::LayoutPages()
{
    if (!m_Pages)
        return;
    const float x = m_Pages->GetPosition().x;
    const float width = GetSize().x;
    for (QOR::CBaseObject* child : m_Pages->GetChildren())
    {
        const float left = x + child->GetPosition().x;
        // A thumbnail stays visible while any part of it may be inside. In a window 800 wide with
        // the pages at -800, level 33 at 1135 lands on 335 and shows, while level 1 at 35 lands on
        // -765 and is hidden if it is 100 wide.
        child->SetVisible(left <= width && left + child->GetSize().x >= 0.0f);
    }
}

void CGalleryWindow::OpenGalleryObject()
{
    if (m_PressedThumbnail < 1 || std::size_t(m_PressedThumbnail) >= m_PictureIds.size())
        return;
    const int id = m_PictureIds[std::size_t(m_PressedThumbnail)];
    auto* picture = new CGalleryObjectWindow("Gallery object");
    // The picture's id decides this, not the level number: ids 25, 50 and 75 are special.
    picture->Init(id, id % kPerPage == 0);
    picture->Show();
    picture->SetPosition(QOR::Vector(0.0f, 0.0f, 0.0f));
    if (QOR::CBaseObject* parent = GetParent())
        parent->AddChild(picture);
    else
        AddChild(picture);
}

void CGalleryObjectWindow::Init(int pictureId, bool special)
{
    LoadLayout(kObjectLayout);
    m_Shown = false;
    m_Container = GetChild("container");
    if (!m_Container)
        return;
    const QOR::Vector half = m_Container->GetSize() / 2.0f;
    // Puts the button at a corner. For a container of 900 by 600, x is 450 normally and 300 when
    // special, with y at -300 both times; the special place is the corner of a centred square as
    // high as the container.
    if (QOR::CBaseObject* close = GetChild("close"))
        close->SetPosition(QOR::Vector(special ? half.y : half.x, -half.y, half.z));

    // The level scene puts a patch at its file position minus the offset of
    // the workspace within the screen; the container stands for the workspace.
    const QOR::Vector design = QOR::g_Engine->m_DesignSize;
    // For that container and a design size of 1024 by 768 the offset is -62 and -84, so a patch at
    // 100, 50 in the file goes to 162, 134.
    const QOR::Vector offset = (m_Container->GetSize() - design) / 2.0f;
    const std::string id = std::to_string(pictureId);
    XmlFile scene("xml/quiltora_levels/" + id + "/scene.xml");
    for (pugi::xml_node object : scene.Root().children("object"))
    {
        auto* patch = new QOR::CGraphicsObject("image");
        patch->SetTexture("images/level_" + id + "/" + object.attribute("id").value() + "_object.png");
        patch->SetPosition(QOR::Vector(QOR::ReadXmlNumber(object, "x", 0.0f) - offset.x,
                                       QOR::ReadXmlNumber(object, "y", 0.0f) - offset.y, 0.0f));
        m_Container->AddChild(patch);
    }
}

void CGalleryObjectWindow::OnShown()
{
    m_Shown = true;
}

void CGalleryObjectWindow::Hide()
{
    CGameWindow::Hide();
    // Clicks during the hide animation then no longer call Hide again.
    m_Shown = false;
}

void CGalleryObjectWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (event.type == QOR::EVENT_CLICK && sender && sender->GetName() == "close" && m_Shown)
        Hide();
}

int CGalleryObjectWindow::OnMouseUp(int button)
{
    const int result = QOR::CBaseObject::OnMouseUp(button);
    // A release that a child has taken does not close the picture here; the close button does so
    // through DispatchEvent.
    if (result == QOR::WALK_NOT_HANDLED && m_Shown)
        Hide();
    // Taken in every case, so the release does not reach the gallery underneath.
    return QOR::WALK_HIT;
}
} // namespace game

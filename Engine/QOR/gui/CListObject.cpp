/*
 * Shows rows built from an XML template and scrolls them by drag, flick, wheel or thumb. AddItem
 * stacks rows in an inner container; scrolling moves that container between -m_MaxScroll and 0
 * while the rows keep their places in it. The thumb shows the same offset on another scale, so
 * code that moves one also moves the other. Dragging sets the offset directly, whereas flick speed
 * and wheel take effect in Draw, which therefore advances the list as well as painting it.
 */
#include "QOR/gui/CListObject.h"

#include "QOR/core/Log.h"
#include "QOR/core/StringUtils.h"
#include "QOR/core/XmlEscape.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/render/CRender.h"
#include "QOR/render/CStencilClip.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace QOR
{
namespace
{

// A release moving less than this far is a click, not a flick.
constexpr float kClickDistance = 5.0f;
} // namespace

CListObject::CListObject(const std::string& name) : CBaseObject(name) {}

CListObject::~CListObject()
{
    // The list owns the selector only while it has no parent; once EnsureItemsContainer has
    // attached it, it belongs to the tree.
    if (m_Selector && !m_Selector->GetParent())
        delete m_Selector;
}

void CListObject::LoadXmlAttributes(pugi::xml_node node)
{
    pugi::xml_node pattern = node.child("template");
    m_ItemHeight = pattern.attribute("elementHeight").as_int(0);
    SetSizeF(float(pattern.attribute("width").as_int(0)), float(pattern.attribute("height").as_int(0)), 0.0f);

    // Only the text is kept: the layout's document may go once it is read.
    std::ostringstream text;
    if (pugi::xml_node first = pattern.first_child())
        first.print(text, "", pugi::format_raw);
    m_TemplateText = text.str();

    if (m_Selector && !m_Selector->GetParent())
        delete m_Selector;
    m_Selector = new CContainerObject("ListItemsSelector");
    m_Selector->LoadFromXml(node.child("selector").first_child(), nullptr);
}

void CListObject::EnsureItemsContainer()
{
    // Called from both OnChildrenLoaded and AddItem, so rows may be added before the children are
    // loaded. The selector becomes the first child, ahead of every row.
    if (m_ItemsContainer)
        return;
    m_ItemsContainer = new CContainerObject("ListItemsContainer");
    m_ItemsContainer->SetSizeF(m_Size.x, m_Size.y, 0.0f);
    AddChild(m_ItemsContainer);
    if (!m_Selector)
        m_Selector = new CContainerObject("ListItemsSelector");
    m_ItemsContainer->AddChild(m_Selector);
}

void CListObject::OnChildrenLoaded()
{
    EnsureItemsContainer();
    m_Thumb = GetChild("slider");
    if (!m_Thumb)
    {
        LogInfo("No 'slider' object in list: %s", m_Name.c_str());
        return;
    }
    if (CGraphicsObject* sprite = dynamic_cast<CGraphicsObject*>(m_Thumb))
        sprite->SetTiled(true);
}

void CListObject::AddItem(const std::vector<std::string>& keys, const std::vector<std::string>& values)
{
    EnsureItemsContainer();
    CContainerObject* item = new CContainerObject("ListItem");
    std::string text = m_TemplateText;
    // Surplus keys or values without a partner are ignored.
    std::size_t pairs = std::min(keys.size(), values.size());
    for (std::size_t i = 0; i < pairs; ++i)
        if (!keys[i].empty())
            text = ReplaceInString(text, keys[i], EscapeXml(values[i]), true);
    LogInfo("%s", text.c_str());

    pugi::xml_document document;
    // If the text does not parse, the row is still added, empty, and keeps its slot in the stack.
    if (document.load_string(text.c_str()))
        item->LoadFromXml(document.first_child(), nullptr);
    // Uses the count before this row is stored: with rows of 30 the first stands at 0 and the
    // third at 60.
    item->SetPositionF(0.0f, float(m_Items.size()) * float(m_ItemHeight), 0.0f);
    m_ItemsContainer->AddChild(item);
    m_Items.push_back(item);

    float content = float(m_ItemHeight) * float(m_Items.size() - 1);
    // Equals the total height of the rows minus the list's height, and never less than 0. Ten rows
    // of 30 in a list of 200 give 270 - 170 = 100.
    m_MaxScroll = std::max(0.0f, content - (m_Size.y - float(m_ItemHeight)));
    UpdateThumb();
}

void CListObject::UpdateThumb()
{
    float h = m_Size.y;
    m_ThumbTravel = 0.0f;
    if (!m_Thumb)
        return;
    float width = m_Thumb->GetSize().x;
    if (m_MaxScroll <= 0.0f)
    {
        m_Thumb->SetSizeF(width, h, 0.0f);
        return;
    }
    // The thumb takes the share of the track that the view takes of the content. With a height of
    // 200 and a scroll range of 100 it is 40000 / 300, about 133, which leaves about 67 of travel.
    float thumb = h * h / (h + m_MaxScroll);
    m_ThumbTravel = h - thumb;
    m_Thumb->SetSizeF(width, thumb, 0.0f);
}

void CListObject::MoveItemsTo(float y)
{
    // The clamp needs its lower bound to be no greater than 0, which holds because AddItem never
    // makes m_MaxScroll negative.
    y = std::clamp(y, -m_MaxScroll, 0.0f);
    Vector at = m_ItemsContainer->GetPosition();
    m_ItemsContainer->SetPositionF(at.x, y, at.z);
    if (m_Thumb && m_MaxScroll > 0.0f)
    {
        Vector thumb = m_Thumb->GetPosition();
        m_Thumb->SetPositionF(thumb.x, std::fabs(y) / m_MaxScroll * m_ThumbTravel, thumb.z);
    }
}

int CListObject::OnMouseDown(int button)
{
    if (!Active())
        return CBaseObject::OnMouseDown(button);
    Vector mouse = GetEngineMousePosition();
    // The thumb is tested before the list area, so a press where the two overlap drags the thumb
    // and not the rows.
    if (m_Thumb && m_Thumb->IsContains(mouse))
    {
        m_DraggingThumb = true;
        m_PressPoint = mouse;
        m_PressStart = m_Thumb->GetPosition();
        m_Velocity = 0.0f;
        return WALK_HIT;
    }
    if (m_ItemsContainer && IsContains(mouse))
    {
        m_DraggingItems = true;
        m_Velocity = 0.0f;
        m_PressPoint = mouse;
        m_PressStart = m_ItemsContainer->GetPosition();
        m_PressTime = GetEngineTotalTime();
        return WALK_HIT;
    }
    return CBaseObject::OnMouseDown(button);
}

int CListObject::OnMouseMove()
{
    int result = CBaseObject::OnMouseMove();
    if (result != WALK_NOT_HANDLED)
        return result;
    if (!m_DraggingItems && !m_DraggingThumb)
        return WALK_NOT_HANDLED;
    float scale = GetWorldTransform().scale.y;
    if (scale == 0.0f)
        return WALK_HIT;
    // Mouse positions are on screen while offsets are in the list's own units: at scale 2 a move
    // of 40 scrolls by 20. The distance is taken from the press point, so rounding does not build
    // up during a drag.
    float dy = (GetEngineMousePosition().y - m_PressPoint.y) / scale;
    if (m_DraggingItems)
    {
        float y = std::clamp(m_PressStart.y + dy, -m_MaxScroll, 0.0f);
        m_ItemsContainer->SetPositionF(m_PressStart.x, y, m_PressStart.z);
        if (m_Thumb && m_MaxScroll > 0.0f)
        {
            Vector thumb = m_Thumb->GetPosition();
            m_Thumb->SetPositionF(thumb.x, std::fabs(y) / m_MaxScroll * m_ThumbTravel, thumb.z);
        }
        return WALK_HIT;
    }
    float y = std::clamp(m_PressStart.y + dy, 0.0f, m_ThumbTravel);
    Vector thumb = m_Thumb->GetPosition();
    m_Thumb->SetPositionF(thumb.x, y, thumb.z);
    // No travel: the content fits and stays at the top.
    float items = m_ThumbTravel > 0.0f ? -(m_MaxScroll * y / m_ThumbTravel) : 0.0f;
    Vector at = m_ItemsContainer->GetPosition();
    m_ItemsContainer->SetPositionF(at.x, items, at.z);
    return WALK_HIT;
}

int CListObject::OnMouseUp(int button)
{
    bool click = false;
    if (m_DraggingItems)
    {
        m_DraggingItems = false;
        Vector mouse = GetEngineMousePosition();
        double dy = double(mouse.y - m_PressPoint.y);
        if (std::fabs(dy) > kClickDistance)
        {
            // A press and release in one step took at least that step.
            double held = std::max(GetEngineTotalTime() - m_PressTime, GetEngineTimeStep());
            // The flick speed is 0.15 times the average speed of the drag. Moving 100 in 0.1
            // seconds gives 150 units per second, which Draw slows by 50 each second, so it lasts
            // up to 3 seconds.
            m_Velocity = held > 0.0 ? float(dy / held * 3.0) * 0.05f : 0.0f;
            m_DraggingThumb = false;
            return WALK_HIT;
        }
        click = Active() && IsContains(mouse);
    }
    m_DraggingThumb = false;
    // The children get the release before the rows are tested for a click, and their result is
    // what the caller receives.
    int result = CBaseObject::OnMouseUp(button);
    if (click)
    {
        Vector mouse = GetEngineMousePosition();
        for (CContainerObject* item : m_Items)
            if (!item->IsDead() && item->IsContains(mouse))
            {
                DispatchEvent(Event(EVENT_CLICK, 0), item);
                break;
            }
    }
    return result;
}

CContainerObject* CListObject::FindItemHolding(CBaseObject* object) const
{
    // Climbs from the object towards the list, so a click on a button deep inside a row still
    // finds that row. An object outside all rows gives null.
    for (CBaseObject* o = object; o && o != this; o = o->GetParent())
        for (CContainerObject* item : m_Items)
            if (item == o)
                return item;
    return nullptr;
}

void CListObject::Select(CContainerObject* item)
{
    // Stops a running flick, so the chosen row does not slide away.
    m_Velocity = 0.0f;
    if (m_Selector)
        m_Selector->SetPosition(item->GetPosition());
}

void CListObject::DispatchEvent(Event event, CBaseObject* sender)
{
    // Events of other types end here, and a click is not passed on to the parent.
    if (event.type != EVENT_CLICK)
        return;
    if (CContainerObject* item = FindItemHolding(sender))
        Select(item);
}

int CListObject::Draw()
{
    if (!m_Visible)
        return WALK_INACTIVE;
    float wheel = 0.0f;
    if (IsContains(GetEngineMousePosition()))
    {
        // The wheel is read only with the mouse over the list, and turning it cancels a flick.
        wheel = TakeEngineWheelDelta();
        if (wheel != 0.0f)
            m_Velocity = 0.0f;
    }
    float dt = float(GetEngineTimeStep());
    float slow = dt * 50.0f;
    if (m_Velocity > 0.0f)
        m_Velocity = std::max(0.0f, m_Velocity - slow);
    else if (m_Velocity < 0.0f)
        m_Velocity = std::min(0.0f, m_Velocity + slow);
    if (m_ItemsContainer)
        MoveItemsTo(m_ItemsContainer->GetPosition().y + m_Velocity * dt + wheel * 0.5f);

    GuiServices services = GetGuiServices();
    CStencilClip* clip = services.stencil;
    if (!clip)
        return CBaseObject::Draw();
    // The clip in force before (the frame's layout area) comes back afterwards.
    std::vector<CStencilClip::Rect> outer = clip->GetRects();
    Transform world = GetWorldTransform();
    clip->Begin();
    clip->AddRect(m_Transform, m_Size.x * world.scale.x, m_Size.y * world.scale.y);
    clip->End();
    int result = CBaseObject::Draw();
    // Flushed before the old clip returns, so that sprites still queued are drawn inside the
    // list's rectangle.
    if (services.render)
        services.render->Flush(true);
    clip->Restore(outer);
    return result;
}
} // namespace QOR

/*
 * Keeps the current page, the container's resting place and at most one move tween in step. Turn
 * and Release choose the page and hand over to StartTween, which works out the resting place and
 * starts the slide; Press stops a slide, and DragTo moves the container directly. After Close the
 * page can still change, but nothing slides until the next Init. The two free functions update the
 * page counter and draw the pages inside the window's rectangle.
 */
#include "common/PageTurner.h"

#include "QOR/core/StringUtils.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/gui/CWindowObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/render/CRender.h"
#include "QOR/render/CStencilClip.h"
#include "QOR/tween/CTweenManager.h"

#include <cmath>
#include <string>

namespace game
{
// The tween holds this object as its callback data, so it must go first.
PageTurner::~PageTurner()
{
    StopTween();
}

void PageTurner::Init(QOR::CBaseObject* pages, int pageCount, float pageWidth)
{
    StopTween();
    m_Pages = pages;
    m_Page = 1;
    // A count below 1 becomes 1, so there is always a valid page.
    m_PageCount = pageCount > 0 ? pageCount : 1;
    m_PageWidth = pageWidth;
    m_RestingX = pages ? pages->GetPosition().x : 0.0f;
    m_DragStartX = 0.0f;
    m_PressX = 0.0f;
    m_Dragging = false;
    m_Closing = false;
}

float PageTurner::GetDistance() const
{
    return m_Pages ? std::fabs(m_Pages->GetPosition().x - m_RestingX) : 0.0f;
}

bool PageTurner::Turn(int step)
{
    const int page = m_Page + step;
    if (m_Moving || page < 1 || page > m_PageCount)
        return false;
    m_Page = page;
    StartTween(kTurnTime);
    return true;
}

void PageTurner::Press(float mouseX)
{
    StopTween();
    m_Dragging = true;
    m_DragStartX = m_Pages ? m_Pages->GetPosition().x : 0.0f;
    m_PressX = mouseX;
}

void PageTurner::DragTo(float mouseX)
{
    if (!m_Dragging || !m_Pages)
        return;
    const float x = m_DragStartX + (mouseX - m_PressX);
    // With 5 pages of width 800, x must lie between -3200 and 0, both ends excluded.
    if (x < 0.0f && x > -float(m_PageCount - 1) * m_PageWidth)
        m_Pages->SetPosition(QOR::Vector(x, 0.0f, 0.0f));
}

bool PageTurner::Release()
{
    m_Dragging = false;
    m_PressX = 0.0f;
    if (!m_Pages)
        return false;
    const float x = m_Pages->GetPosition().x;
    const float distance = std::fabs(x - m_RestingX);
    // Resting at -800 on page 2 of 5, a drag to -803 is put back at once, one to -860 slides back,
    // and one to -920 is 120 away to the left and turns to page 3.
    if (distance < kClickDistance)
    {
        PlaceAtRest();
        return false;
    }
    int step = 0;
    if (distance > kTurnDistance)
    {
        if (x > m_RestingX && m_Page != 1)
            step = -1;
        else if (x < m_RestingX && m_Page != m_PageCount)
            step = 1;
    }
    m_Page += step;
    StartTween(step != 0 ? kTurnTime : kSnapTime);
    return step != 0;
}

void PageTurner::PlaceAtRest()
{
    if (m_Pages)
        m_Pages->SetPosition(QOR::Vector(m_RestingX, 0.0f, 0.0f));
}

void PageTurner::Close()
{
    StopTween();
    m_Closing = true;
}

void PageTurner::StartTween(float time)
{
    StopTween();
    // Set before the early returns, so the resting place matches m_Page even when no slide
    // follows. Page 3 with width 800 rests at -1600.
    m_RestingX = -float(m_Page - 1) * m_PageWidth;
    if (m_Closing || !m_Pages)
        return;
    QOR::CTweenManager* tweens = QOR::GetEngineTweenManager();
    if (!tweens)
        return;
    m_Moving = true;
    m_Tween =
        tweens->AddMoveTween(m_Pages, m_RestingX, 0.0f, time, 0.0f, OnPageTweenDone, QOR::EASE_LINEAR, this);
}

void PageTurner::StopTween()
{
    QOR::CTweenManager* tweens = QOR::GetEngineTweenManager();
    if (m_Tween != -1 && tweens)
        tweens->RemoveTween(&m_Tween);
    // -1 means that no tween is held; it is set even when there is no tween manager.
    m_Tween = -1;
    m_Moving = false;
}

void PageTurner::OnPageTweenDone(void* data)
{
    auto* turner = static_cast<PageTurner*>(data);
    // The tween is over, so its id is forgotten and a later StopTween has nothing to remove.
    turner->m_Moving = false;
    turner->m_Tween = -1;
}

void ShowPageNumber(QOR::CBaseObject* window, QOR::CLabelObject* label, int page, int pageCount)
{
    if (label)
    {
        // Starts from the layout's text each time, because the shown text has already lost its
        // placeholders: "%s/%v" becomes "2/5".
        std::wstring text = label->GetInitialText();
        text = QOR::ReplaceInWString(text, L"%s", std::to_wstring(page), false);
        text = QOR::ReplaceInWString(text, L"%v", std::to_wstring(pageCount), false);
        label->SetText(text);
    }
    if (QOR::CBaseObject* left = window->GetChild("left"))
        left->SetDisabled(page == 1);
    if (QOR::CBaseObject* right = window->GetChild("right"))
        right->SetDisabled(page == pageCount);
}
void DrawPagesClipped(QOR::CWindowObject& window, QOR::CBaseObject* pages)
{
    if (!pages || !window.IsVisible())
        return;
    QOR::GuiServices services = QOR::GetGuiServices();
    QOR::CStencilClip* clip = services.stencil;
    if (!clip)
        return;
    // Kept by value, so it outlasts the window's own clip set up below.
    const std::vector<QOR::CStencilClip::Rect> outer = clip->GetRects();
    const QOR::Transform world = window.GetWorldTransform();
    const QOR::Vector size = window.GetSize();
    // What was queued earlier is drawn before the clip changes; the second flush draws the pages
    // while the window's clip still holds.
    if (services.render)
        services.render->Flush(true);
    clip->Begin();
    clip->AddRect(window.GetTransform(), size.x * world.scale.x, size.y * world.scale.y);
    clip->End();
    pages->SetVisible(true);
    pages->Draw();
    pages->SetVisible(false);
    if (services.render)
        services.render->Flush(true);
    clip->Restore(outer);
}

} // namespace game

#pragma once
#include <string>

namespace QOR
{
class CBaseObject;
class CWindowObject;
class CLabelObject;
} // namespace QOR

namespace game
{
// The paging of a window whose pages lie side by side in one container, one
// window width apart: the arrows turn one page, a drag of more than the turn
// distance turns one page, a shorter drag snaps back. Only the container
// moves; the owner updates its page label when a call reports a new page.
//
// The running page tween moves the container and belongs to the turner;
// Close removes it (and no tween starts afterwards), so a window that closes
// during a turn leaves nothing running on its pages.
class PageTurner
{
public:
    static constexpr float kTurnDistance = 100.0f;
    static constexpr float kClickDistance = 5.0f;
    static constexpr float kTurnTime = 0.5f;
    static constexpr float kSnapTime = 0.2f;

    PageTurner() = default;
    ~PageTurner();
    PageTurner(const PageTurner&) = delete;
    PageTurner& operator=(const PageTurner&) = delete;

    // Page 1, resting where the container lies now.
    void Init(QOR::CBaseObject* pages, int pageCount, float pageWidth);

    int GetPage() const { return m_Page; }
    int GetPageCount() const { return m_PageCount; }
    bool IsMoving() const { return m_Moving; }
    bool IsDragging() const { return m_Dragging; }
    float GetRestingX() const { return m_RestingX; }
    // How far the container lies from its resting place.
    float GetDistance() const;

    // An arrow: one page back (-1) or forward (+1); false at either end or
    // while a page tween runs.
    bool Turn(int step);
    // A press: a running tween stops where it is and a drag starts.
    void Press(float mouseX);
    // While dragging, the container follows the mouse strictly inside the
    // range of the pages; a move outside it leaves the container where it is.
    void DragTo(float mouseX);
    // Ends a drag (if any): back at once within the click distance, else one
    // page on past the turn distance, else a snap back. True when the page changed.
    bool Release();
    // Back at the resting place at once.
    void PlaceAtRest();
    void Close();

private:
    void StartTween(float time);
    void StopTween();
    static void OnPageTweenDone(void* turner);

    QOR::CBaseObject* m_Pages = nullptr;
    int m_Page = 1;
    int m_PageCount = 1;
    float m_PageWidth = 0.0f;
    float m_RestingX = 0.0f;
    float m_DragStartX = 0.0f;
    float m_PressX = 0.0f;
    int m_Tween = -1;
    bool m_Moving = false;
    bool m_Dragging = false;
    bool m_Closing = false;
};

// A page counter: the label's layout text with the first "%s" replaced by
// the page and the first "%v" by the page count; "left" is disabled on the
// first page and "right" on the last.
void ShowPageNumber(QOR::CBaseObject* window, QOR::CLabelObject* label, int page, int pageCount);

// Draws pages clipped to the window's rectangle after the window itself, and
// puts the clip in force before back afterwards. The pages stay hidden
// between draws so that the window's own drawing skips them.
void DrawPagesClipped(QOR::CWindowObject& window, QOR::CBaseObject* pages);
} // namespace game

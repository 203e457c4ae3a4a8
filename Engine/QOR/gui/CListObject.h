#pragma once
#include "QOR/gui/CBaseObject.h"

#include <string>
#include <vector>

namespace QOR
{
class CContainerObject;

// The scrolling list ("list"): items made at run time from the layout's
// "template" element, stacked at a fixed item height in an owned container
// ("ListItemsContainer") that also holds the selection marker
// ("ListItemsSelector"). Scrolled by dragging the items (gliding after a
// flick), by the thumb (the child "slider") or by the wheel while the mouse
// is over it; drawn inside a stencil clip of its box, after which the clip
// that was in force before is put back.
//
// Clicks: a release with little movement after a press on the items selects
// the item under the mouse (its box is the size its template gives); a click
// event from anything inside an item counts for that item.
//
// Items live as long as the list: the list keeps pointers to them, so they
// must not be destroyed or removed on their own.
class CListObject : public CBaseObject
{
public:
    explicit CListObject(const std::string& name);
    ~CListObject() override;

    void DispatchEvent(Event event, CBaseObject* sender) override;
    int OnMouseMove() override;
    int OnMouseDown(int button) override;
    int OnMouseUp(int button) override;
    int Draw() override;
    void LoadXmlAttributes(pugi::xml_node node) override;
    void OnChildrenLoaded() override;

    // keys[i] is replaced by values[i] everywhere in the template; values are
    // escaped for XML first, empty keys are skipped, extra entries of the
    // longer list are ignored.
    void AddItem(const std::vector<std::string>& keys, const std::vector<std::string>& values);
    void UpdateThumb();

    const std::vector<CContainerObject*>& GetItems() const { return m_Items; }
    CContainerObject* GetItemsContainer() const { return m_ItemsContainer; }
    CContainerObject* GetSelector() const { return m_Selector; }
    CBaseObject* GetThumb() const { return m_Thumb; }
    const std::string& GetTemplateText() const { return m_TemplateText; }
    int GetItemHeight() const { return m_ItemHeight; }
    float GetMaxScroll() const { return m_MaxScroll; }
    float GetThumbTravel() const { return m_ThumbTravel; }
    float GetVelocity() const { return m_Velocity; }

private:
    void EnsureItemsContainer();
    void MoveItemsTo(float y);
    CContainerObject* FindItemHolding(CBaseObject* object) const;
    void Select(CContainerObject* item);
    bool Active() const { return m_Visible && !m_Disabled; }

    std::string m_TemplateText;
    int m_ItemHeight = 0;
    CContainerObject* m_ItemsContainer = nullptr;
    // Owned here until the items container takes it.
    CContainerObject* m_Selector = nullptr;
    Vector m_PressPoint;
    Vector m_PressStart;
    double m_PressTime = 0.0;
    float m_MaxScroll = 0.0f;
    bool m_DraggingItems = false;
    bool m_DraggingThumb = false;
    float m_Velocity = 0.0f;
    CBaseObject* m_Thumb = nullptr;
    float m_ThumbTravel = 0.0f;
    std::vector<CContainerObject*> m_Items;
};
} // namespace QOR

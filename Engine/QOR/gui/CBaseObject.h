#pragma once
#include "QOR/core/Color.h"
#include "QOR/core/Event.h"
#include "QOR/core/HotSpotType.h"
#include "QOR/core/Transform.h"
#include "QOR/core/Vector.h"

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace QOR
{
// Results of the input, update and draw walks.
enum WalkResult
{
    WALK_NOT_HANDLED = 0,
    WALK_INACTIVE = 1,
    WALK_HIT = 2,     // taken; the walking parent tells itself with this child as sender
    WALK_HANDLED = 3, // taken; the walk stops
};

// How an object orders its children (its sort mode).
enum SortMode
{
    SORT_PLAIN = 0,    // in the order they were added and moved
    SORT_BY_LAYER = 1, // by layer ascending, ties in the order of insertion
};

// The node of the screen tree.
//
// Ownership: an object owns its children and its pending children and deletes
// them when it is deleted. Deleting an object also takes it out of its parent's
// (or pending parent's) lists, so a parent never holds a freed child.
//
// Walks: while an object walks its children (input, update, draw, notices)
// the children list never shifts. Children added meanwhile wait in the pending
// list until the next Update; reorders wait in the reorder queue; a child
// removed meanwhile leaves an empty slot that the walk skips; re-sorting by
// layer and the deletion of children dropped by RemoveAllChilds wait for the
// end of the outermost walk. Destroy only marks an object dead; its parent
// deletes it at the end of its next Update. Objects must therefore be removed
// with Destroy (or RemoveChild), never deleted, while a walk may be running
// over them.
class CBaseObject
{
public:
    explicit CBaseObject(const std::string& name);
    virtual ~CBaseObject();
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;

    virtual void DispatchEvent(Event event, CBaseObject* sender);
    // The position as set, before anchor and parent layout.
    virtual Vector GetPosition();
    // point in design coordinates; also refreshes the hit polygon.
    virtual bool IsContains(const Vector& point);
    virtual int OnMouseMove();
    virtual int OnMouseDown(int button);
    virtual int OnMouseUp(int button);
    virtual int OnKeyUp(int key);
    virtual int OnKeyDown(int key);
    virtual void OnDeviceLost();
    virtual void OnRestore();
    virtual int Update();
    virtual int Draw();
    virtual void OnPositionChanged() {}
    virtual void OnRotationChanged() {}
    virtual void OnScaleChanged() {}
    virtual void OnSizeChanged() {}
    virtual void OnColorChanged() {}
    virtual void OnHotSpotChanged() {}
    // The class's own layout attributes; runs after the common ones and before
    // the children are made.
    virtual void LoadXmlAttributes(pugi::xml_node node);
    virtual void OnChildrenLoaded() {}
    virtual void OnParentTransformChanged() {}
    virtual void OnDisabledChanged() {}
    virtual void OnChildAdded(CBaseObject* child) { (void)child; }
    virtual void OnAddedToParent() {}
    virtual bool IsMouseTransparent() { return false; }

    std::string GetId() const { return m_Name; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    CBaseObject* GetParent() const { return m_Parent; }

    void SetPosition(const Vector& position);
    void SetPositionF(float x, float y, float z);
    void SetScale(const Vector& scale);
    void SetScaleF(float x, float y, float z);
    Vector GetScale() const { return m_Transform.scale; }
    // Degrees; brought into [0, 360) by one step of 360.
    void SetRotation(const float& degrees);
    float GetRotation() const { return m_Angle; }
    void SetSize(const Vector& size);
    void SetSizeF(float width, float height, float depth);
    Vector GetSize() const { return m_Size; }
    void SetHotSpot(const int& type, Vector custom = Vector());
    int GetHotSpot() const { return m_HotSpotType; }
    Vector GetHotSpotOffset(int type) const;
    void SetAnchor(int anchor);
    int GetAnchor() const { return m_Anchor; }

    // own: also becomes this object's own colour. Children get their own
    // colour scaled by this one (alpha always, rgb with inherit colour).
    void SetColor(Color color, bool own = true);
    Color GetColor() const { return m_Color; }
    Color GetOwnColor() const { return m_OwnColor; }
    // Sets the flag on the whole subtree; colours change at the next SetColor.
    void SetInheritColor(bool inherit);
    bool GetInheritColor() const { return m_InheritColor; }

    void SetVisible(const bool& visible) { m_Visible = visible; }
    bool IsVisible() const { return m_Visible; }
    void SetDisabled(const bool& disabled);
    bool IsDisabled() const { return m_Disabled; }
    void SetClickable(bool clickable) { m_Clickable = clickable; }
    bool IsClickable() const { return m_Clickable; }
    bool IsHovered() const { return m_Hovered; }
    bool IsDead() const { return m_Dead; }
    // A parent, a pending parent or a parent's list of children to delete
    // after its walk: someone who deletes it.
    bool HasOwner() const { return m_Parent || m_PendingParent || m_DeletionOwner; }

    void SetLayer(const int& layer);
    int GetLayer() const { return m_Layer; }
    // 1: children kept sorted by layer; 0: children keep the order given.
    void SetSortMode(int mode) { m_SortMode = mode; }
    int GetSortMode() const { return m_SortMode; }
    int GetHighestChildLayer() const { return m_HighestChildLayer; }

    // Takes ownership. Refuses null, this object and any of its ancestors.
    void AddChild(CBaseObject* child);
    // Gives the child up without deleting it; the caller owns it afterwards.
    void RemoveChild(CBaseObject* child);
    // Deletes every child (during a walk: detaches them now, deletes them when
    // the walk ends). Pending children stay.
    void RemoveAllChilds();
    // Children first, then pending children; null when nothing matches.
    CBaseObject* GetChild(const std::string& name, const bool& recursive = false);
    // Marks the object dead; a parentless object that waits in no pending list
    // is deleted at once, or, when one of its own walks is running, by the next
    // DeleteDestroyedOrphans.
    void Destroy();
    // Destroy that never deletes at once: a parentless object waits for the
    // next DeleteDestroyedOrphans. For callers that may run inside the
    // object's own update without its walk being marked (a script started by
    // the object's own action queue or frame animation).
    void DestroyLater();
    // Deletes the parentless objects destroyed inside their own walks. The
    // scene manager calls it once a frame, outside every walk.
    static void DeleteDestroyedOrphans();

    // The children in drawing order (a copy; empty slots left by removals
    // during a walk are not in it).
    std::vector<CBaseObject*> GetChildren() const;
    std::size_t GetChildCount() const;
    const std::vector<CBaseObject*>& GetPendingChildren() const { return m_PendingChildren; }
    bool IsIterating() const { return m_IterationDepth > 0; }

    void BringForward();
    void BringBackward();
    void BringBefore(CBaseObject* sibling);
    void BringAfter(CBaseObject* sibling);
    // Requests naming an object that is not (or no longer) a child are ignored.
    void MoveChildToFront(CBaseObject* child);
    void MoveChildToBack(CBaseObject* child);
    void MoveChildBefore(CBaseObject* child, CBaseObject* sibling);
    void MoveChildAfter(CBaseObject* child, CBaseObject* sibling);

    void UpdateLayout();
    void UpdateTransform();
    Transform GetWorldTransform() const;
    const Transform& GetTransform() const { return m_Transform; }
    const std::vector<Vector>& GetHitPolygon() const { return m_HitPolygon; }
    void ApplyReorderQueue();
    void DeleteDeadChildren();

    // Loads a layout file into this object; a missing or unreadable file loads nothing.
    void LoadFromFile(const std::string& path);
    // No parent: applies node to this object. With a parent: makes one child
    // of parent for node and each following "object" sibling.
    void LoadFromXml(pugi::xml_node node, CBaseObject* parent);

protected:
    // Hands an event on to the parent (when there is one) with its sender.
    // Every widget that reports its events upward goes through here: a press
    // handed up this way during a press walk is not told to the parent a
    // second time when the walk returns to it.
    void PassEventToParent(const Event& event, CBaseObject* sender);

    struct ReorderRequest
    {
        int kind = 0; // 0-3 parent-side front/back/before/after; 4-7 the same for itself
        CBaseObject* object = nullptr;
        CBaseObject* sibling = nullptr;
    };

    std::vector<ReorderRequest> m_ReorderQueue;
    std::string m_Name;
    Transform m_Transform;
    Vector m_Size;
    Color m_Color;
    Color m_OwnColor;
    int m_Anchor = HS_MID;
    bool m_Visible = true;
    bool m_Disabled = false;
    bool m_Dead = false;
    int m_HotSpotType = HS_MID;
    Vector m_CustomHotSpot;
    float m_Angle = 0.0f;
    bool m_Clickable = false;
    bool m_Hovered = false;
    CBaseObject* m_Parent = nullptr;
    bool m_InheritColor = false;
    int m_HighestChildLayer = 0;
    int m_Layer = 0;
    int m_SortMode = SORT_BY_LAYER;
    Transform m_TransformAsSet;
    std::vector<Vector> m_HitPolygon;
    std::vector<CBaseObject*> m_Children;
    std::vector<CBaseObject*> m_PendingChildren;
    Transform m_WorldTransformCache; // the parent's world transform

private:
    void BeginWalk() { ++m_IterationDepth; }
    // Closes empty slots and runs a deferred sort once the outermost walk ends.
    void EndWalk();
    // Every walk operation enters and leaves through these. Leave deletes the
    // children dropped by RemoveAllChilds during the walk.
    void Enter() { ++m_Busy; }
    int Leave(int result);
    void SortChildren();
    // Moves the child at index to its place by layer, after its equals.
    void InsertSorted(std::size_t index);
    int IndexOfChild(const CBaseObject* child) const;
    bool IsAncestorOrSelf(const CBaseObject* object) const;
    void ForgetChild(CBaseObject* child);
    void InsertChildAt(CBaseObject* child, std::size_t index);
    void TakeOutOfList(CBaseObject* child);
    int MouseWalk(int button, bool press);
    int KeyWalk(int key, bool down);
    int WalkChildrenTopDown(const std::function<int(CBaseObject*)>& ask, CBaseObject*& hit);
    void ClearHover();
    void DetachFromKeepers();

    CBaseObject* m_PendingParent = nullptr; // set while waiting in its pending list
    CBaseObject* m_DeletionOwner = nullptr; // set while waiting in its deletion list
    std::vector<CBaseObject*> m_DetachedForDeletion;
    int m_IterationDepth = 0;
    int m_Busy = 0;
    bool m_SortPending = false;
    bool m_Orphaned = false; // waits in s_DestroyedOrphans

    static int s_PressWalkDepth;
    static std::vector<std::pair<CBaseObject*, CBaseObject*>> s_PressDeliveries;
    static std::vector<CBaseObject*> s_DestroyedOrphans;
};
} // namespace QOR

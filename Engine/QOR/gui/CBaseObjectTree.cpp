/*
 * Keeps the parent and child links of gui objects, their order, and their deletion while a walk
 * may still stand inside them. The end of m_Children is the top. While m_IterationDepth is raised
 * the list never shifts: removals null their slot, new children wait in m_PendingChildren, and
 * sorts and moves are noted for later. EndWalk then tidies the list, and Leave deletes detached
 * children once m_Busy has also dropped to zero. Objects without a parent that cannot be deleted
 * at once wait in s_DestroyedOrphans.
 */
#include "QOR/gui/CBaseObject.h"

#include "QOR/core/Log.h"

#include <algorithm>

namespace QOR
{
namespace
{
void EraseValue(std::vector<CBaseObject*>& list, const CBaseObject* value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}
} // namespace

// Each keeper holds a raw pointer in a list, matched by a mark in the object. Both go together
// here; a list entry left behind would later add or delete an object that has moved elsewhere.
void CBaseObject::DetachFromKeepers()
{
    if (m_PendingParent)
    {
        EraseValue(m_PendingParent->m_PendingChildren, this);
        m_PendingParent = nullptr;
    }
    if (m_DeletionOwner)
    {
        EraseValue(m_DeletionOwner->m_DetachedForDeletion, this);
        m_DeletionOwner = nullptr;
    }
    if (m_Orphaned)
    {
        EraseValue(s_DestroyedOrphans, this);
        m_Orphaned = false;
    }
}

void CBaseObject::DeleteDestroyedOrphans()
{
    // Deleting an orphan may add new ones, so the list is read afresh each time. The entry and its
    // mark go before the delete, so nothing still refers to the object while it is destroyed.
    while (!s_DestroyedOrphans.empty())
    {
        CBaseObject* orphan = s_DestroyedOrphans.back();
        s_DestroyedOrphans.pop_back();
        orphan->m_Orphaned = false;
        delete orphan;
    }
}

void CBaseObject::EndWalk()
{
    // With nested walks only the outermost one tidies up, since the outer ones still use their
    // indices.
    if (--m_IterationDepth > 0)
        return;
    // The nulls must go before the sort, because its comparison reads m_Layer through every
    // pointer.
    EraseValue(m_Children, nullptr);
    if (m_SortPending)
    {
        m_SortPending = false;
        SortChildren();
    }
}

// Ends the span opened by Enter and passes result through, so callers can write it as their return
// statement. Detached children may be deleted here, so pointers to them must not be used
// afterwards.
int CBaseObject::Leave(int result)
{
    if (--m_Busy > 0 || m_IterationDepth > 0)
        return result;
    if (!m_DetachedForDeletion.empty())
    {
        std::vector<CBaseObject*> detached;
        // Swapped into a local list, so a destructor that reaches m_DetachedForDeletion does not
        // disturb the loop.
        detached.swap(m_DetachedForDeletion);
        for (CBaseObject* child : detached)
        {
            child->m_DeletionOwner = nullptr;
            delete child;
        }
    }
    return result;
}

// Sorts by rising layer, so the highest layer ends up last and is asked first for input. The sort
// is stable: layers 2, 0, 2 become 0, 2, 2 with the two equal ones in their old order. During a
// walk it is only noted, and EndWalk runs it.
void CBaseObject::SortChildren()
{
    if (IsIterating())
    {
        m_SortPending = true;
        return;
    }
    std::stable_sort(m_Children.begin(), m_Children.end(),
                     [](const CBaseObject* a, const CBaseObject* b) { return a->m_Layer < b->m_Layer; });
}

void CBaseObject::InsertSorted(std::size_t index)
{
    if (IsIterating())
    {
        m_SortPending = true;
        return;
    }
    auto byLayer = [](const CBaseObject* a, const CBaseObject* b) { return a->m_Layer < b->m_Layer; };
    CBaseObject* child = m_Children[index];
    m_Children.erase(m_Children.begin() + std::ptrdiff_t(index));
    // The rest is sorted unless a sort is owed; then the whole list is sorted,
    // which gives the same order a stable sort of the appended list would.
    if (!std::is_sorted(m_Children.begin(), m_Children.end(), byLayer))
    {
        m_Children.push_back(child);
        SortChildren();
        return;
    }
    // upper_bound puts the child behind those of the same layer, thus above them: a child of layer
    // 1 among 0, 1, 1, 3 goes in at index 3.
    auto at = std::upper_bound(m_Children.begin(), m_Children.end(), child, byLayer);
    m_Children.insert(at, child);
}

int CBaseObject::IndexOfChild(const CBaseObject* child) const
{
    // During a walk the list holds nulls for removed children, and a search for null would find
    // one of them.
    if (!child)
        return -1;
    for (std::size_t i = 0; i < m_Children.size(); ++i)
        if (m_Children[i] == child)
            return int(i);
    return -1;
}

// Tells whether object is this object or stands above it. Queued parents count as well, so two
// additions made during walks cannot close a loop that neither shows in m_Parent yet.
bool CBaseObject::IsAncestorOrSelf(const CBaseObject* object) const
{
    for (const CBaseObject* p = this; p; p = p->m_Parent ? p->m_Parent : p->m_PendingParent)
        if (p == object)
            return true;
    return false;
}

std::size_t CBaseObject::GetChildCount() const
{
    return std::size_t(std::count_if(m_Children.begin(), m_Children.end(),
                                     [](const CBaseObject* c) { return c != nullptr; }));
}

std::vector<CBaseObject*> CBaseObject::GetChildren() const
{
    std::vector<CBaseObject*> result;
    result.reserve(m_Children.size());
    for (CBaseObject* child : m_Children)
        if (child)
            result.push_back(child);
    return result;
}

// Changes the list only; the child's m_Parent stays as it is. During a walk the slot is set to
// null to keep the indices, and EndWalk removes it.
void CBaseObject::TakeOutOfList(CBaseObject* child)
{
    int index = IndexOfChild(child);
    if (index < 0)
        return;
    if (IsIterating())
        m_Children[std::size_t(index)] = nullptr;
    else
        m_Children.erase(m_Children.begin() + index);
}

void CBaseObject::InsertChildAt(CBaseObject* child, std::size_t index)
{
    if (index > m_Children.size())
        index = m_Children.size();
    m_Children.insert(m_Children.begin() + std::ptrdiff_t(index), child);
}

// Besides the list entry, queued moves that name the child as object or sibling are dropped, so
// the queue holds no pointer to a child that has left and may be deleted.
void CBaseObject::ForgetChild(CBaseObject* child)
{
    TakeOutOfList(child);
    m_ReorderQueue.erase(std::remove_if(m_ReorderQueue.begin(), m_ReorderQueue.end(),
                                        [child](const ReorderRequest& r)
                                        { return r.object == child || r.sibling == child; }),
                         m_ReorderQueue.end());
}

void CBaseObject::AddChild(CBaseObject* child)
{
    if (!child)
    {
        LogInfo("Child is NULL!");
        return;
    }
    if (child == this)
    {
        LogInfo("You try to add object as his child! %s", m_Name.c_str());
        return;
    }
    if (IsAncestorOrSelf(child))
    {
        LogInfo("You try to add object's ancestor as his child! %s - %s", m_Name.c_str(),
                child->m_Name.c_str());
        return;
    }
    // The child only waits here. It keeps its present parent and place until it is really added,
    // but gives up any other queue it was in.
    if (IsIterating())
    {
        if (child->m_PendingParent == this)
            return;
        child->DetachFromKeepers();
        m_PendingChildren.push_back(child);
        child->m_PendingParent = this;
        return;
    }
    // Must come before RemoveChild below, which only cancels a queued addition when the child is
    // still pending for that same parent, and would leave it in the list.
    child->DetachFromKeepers();
    if (child->m_Parent)
    {
        LogInfo("Object - %s was already added to parent %s!'", child->m_Name.c_str(),
                child->m_Parent->m_Name.c_str());
        child->m_Parent->RemoveChild(child);
    }
    m_Children.push_back(child);
    child->m_Parent = this;
    // Points into this object, so the link has to be cleared before this object goes away; the
    // removal methods here do so.
    child->m_Transform.parent = &m_Transform;
    child->UpdateTransform();
    child->UpdateLayout();
    OnChildAdded(child);
    child->OnAddedToParent();
    // The hooks may have moved or destroyed the child.
    int index = IndexOfChild(child);
    if (m_SortMode == SORT_BY_LAYER && index >= 0)
    {
        if (m_HighestChildLayer < child->m_Layer)
            m_HighestChildLayer = child->m_Layer;
        InsertSorted(std::size_t(index));
    }
}

// Unlinks the child without deleting it, so it can be added elsewhere. For a child still queued
// here, only the queued addition is cancelled.
void CBaseObject::RemoveChild(CBaseObject* child)
{
    if (!child)
        return;
    if (child->m_PendingParent == this)
    {
        EraseValue(m_PendingChildren, child);
        child->m_PendingParent = nullptr;
        return;
    }
    if (IndexOfChild(child) < 0)
        return;
    child->m_Parent = nullptr;
    child->m_Transform.parent = nullptr;
    child->UpdateTransform();
    ForgetChild(child);
}

void CBaseObject::RemoveAllChilds()
{
    // Kinds 0 to 3 concern the children and lose their meaning now. Kinds 4 to 7 concern this
    // object's own place in its parent and stay.
    m_ReorderQueue.erase(std::remove_if(m_ReorderQueue.begin(), m_ReorderQueue.end(),
                                        [](const ReorderRequest& r) { return r.kind < 4; }),
                         m_ReorderQueue.end());
    if (IsIterating() || m_Busy > 0)
    {
        // The walk may still stand inside one of them: they leave the tree now
        // and are deleted once the walk is over.
        for (CBaseObject*& child : m_Children)
        {
            if (!child)
                continue;
            child->m_Parent = nullptr;
            child->m_Transform.parent = nullptr;
            child->m_Dead = true;
            // Lets DetachFromKeepers take the child off the deletion list if it is added to
            // another parent before Leave runs.
            child->m_DeletionOwner = this;
            m_DetachedForDeletion.push_back(child);
            child = nullptr;
        }
        // While walking, the nulled slots must stay until EndWalk; when the object is merely busy,
        // no index is in use and the list can be emptied at once.
        if (!IsIterating())
            m_Children.clear();
        return;
    }
    std::vector<CBaseObject*> children;
    // The list is emptied first, so destructors that look back at this object do not find children
    // that are half gone.
    children.swap(m_Children);
    for (CBaseObject* child : children)
    {
        child->m_Parent = nullptr;
        child->m_Transform.parent = nullptr;
        delete child;
    }
}

// Searches depth first from the bottom up, so a match deep inside an earlier child wins over a
// direct child further on. Children still queued are searched last; null means no match.
CBaseObject* CBaseObject::GetChild(const std::string& name, const bool& recursive)
{
    for (std::size_t i = 0; i < m_Children.size(); ++i)
    {
        CBaseObject* child = m_Children[i];
        if (!child)
            continue;
        if (child->m_Name == name)
            return child;
        if (recursive)
            if (CBaseObject* found = child->GetChild(name, true))
                return found;
    }
    for (CBaseObject* child : m_PendingChildren)
    {
        if (child->m_Name == name)
            return child;
        if (recursive)
            if (CBaseObject* found = child->GetChild(name, true))
                return found;
    }
    return nullptr;
}

// An object held by a parent or another keeper is only marked, and goes when that keeper deletes
// it. A free object is deleted at once unless it is busy, so the caller must not touch it after
// this call.
void CBaseObject::Destroy()
{
    m_Dead = true;
    if (m_Parent || m_PendingParent || m_DeletionOwner || m_Orphaned)
        return;
    if (m_Busy > 0 || IsIterating())
    {
        // Overrides may still run on after the walk that asked for this.
        m_Orphaned = true;
        s_DestroyedOrphans.push_back(this);
        return;
    }
    delete this;
}

// Unlike Destroy, this never deletes within the call, even for an idle object: a free one waits
// for DeleteDestroyedOrphans.
void CBaseObject::DestroyLater()
{
    m_Dead = true;
    if (m_Parent || m_PendingParent || m_DeletionOwner || m_Orphaned)
        return;
    m_Orphaned = true;
    s_DestroyedOrphans.push_back(this);
}

void CBaseObject::DeleteDeadChildren()
{
    if (IsIterating())
        return;
    std::vector<CBaseObject*> dead;
    for (CBaseObject* child : m_Children)
        if (child && child->m_Dead)
            dead.push_back(child);
    if (dead.empty())
        return;
    // All dead children leave the list before the first delete, so no destructor meets a list that
    // still names them.
    m_Children.erase(std::remove_if(m_Children.begin(), m_Children.end(),
                                    [](const CBaseObject* c) { return !c || c->m_Dead; }),
                     m_Children.end());
    for (CBaseObject* child : dead)
    {
        child->m_Parent = nullptr;
        child->m_Transform.parent = nullptr;
        // The list entry is gone already; this call is for the queued moves that still name the
        // child.
        ForgetChild(child);
        delete child;
    }
}

// Without a parent the wish is kept in the object's own queue as kinds 4 to 7, which
// ApplyReorderQueue turns into calls on the parent. Kinds 0 to 3 are moves of children that came
// during a walk.
void CBaseObject::BringForward()
{
    if (m_Parent)
        m_Parent->MoveChildToFront(this);
    else
        m_ReorderQueue.push_back({4, this, nullptr});
}

void CBaseObject::BringBackward()
{
    if (m_Parent)
        m_Parent->MoveChildToBack(this);
    else
        m_ReorderQueue.push_back({5, this, nullptr});
}

void CBaseObject::BringBefore(CBaseObject* sibling)
{
    if (m_Parent)
        m_Parent->MoveChildBefore(this, sibling);
    else
        m_ReorderQueue.push_back({6, this, sibling});
}

void CBaseObject::BringAfter(CBaseObject* sibling)
{
    if (m_Parent)
        m_Parent->MoveChildAfter(this, sibling);
    else
        m_ReorderQueue.push_back({7, this, sibling});
}

void CBaseObject::MoveChildToFront(CBaseObject* child)
{
    if (IsIterating())
    {
        m_ReorderQueue.push_back({0, child, nullptr});
        return;
    }
    if (IndexOfChild(child) < 0)
        return;
    if (m_SortMode == SORT_PLAIN)
    {
        TakeOutOfList(child);
        m_Children.push_back(child);
    }
    else if (m_SortMode == SORT_BY_LAYER)
    {
        // In a layer-sorted list the layer decides the place, so the child gets a new layer
        // instead of a new index: with a highest layer of 7 it gets 8.
        child->SetLayer(m_HighestChildLayer + 1);
    }
}

void CBaseObject::MoveChildToBack(CBaseObject* child)
{
    if (IsIterating())
    {
        m_ReorderQueue.push_back({1, child, nullptr});
        return;
    }
    if (IndexOfChild(child) < 0)
        return;
    if (m_SortMode == SORT_PLAIN)
    {
        TakeOutOfList(child);
        InsertChildAt(child, 0);
    }
    else if (m_SortMode == SORT_BY_LAYER)
    {
        child->SetLayer(0);
    }
}

void CBaseObject::MoveChildBefore(CBaseObject* child, CBaseObject* sibling)
{
    if (IsIterating())
    {
        m_ReorderQueue.push_back({2, child, sibling});
        return;
    }
    if (child == sibling || IndexOfChild(child) < 0 || IndexOfChild(sibling) < 0)
        return;
    if (m_SortMode == SORT_PLAIN)
    {
        TakeOutOfList(child);
        // The sibling's index is read after the child is taken out, since that may shift it. For
        // A, B, C with A moved to C, the list is B, C, C's index is 1, and the result is B, C, A.
        InsertChildAt(child, std::size_t(IndexOfChild(sibling)) + 1);
    }
    else if (m_SortMode == SORT_BY_LAYER)
    {
        child->SetLayer(sibling->m_Layer - 1);
    }
}

void CBaseObject::MoveChildAfter(CBaseObject* child, CBaseObject* sibling)
{
    if (IsIterating())
    {
        m_ReorderQueue.push_back({3, child, sibling});
        return;
    }
    if (child == sibling || IndexOfChild(child) < 0 || IndexOfChild(sibling) < 0)
        return;
    if (m_SortMode == SORT_PLAIN)
    {
        TakeOutOfList(child);
        // Taking the sibling's own index pushes it up by one: for A, B, C with C moved to A, the
        // result is C, A, B.
        InsertChildAt(child, std::size_t(IndexOfChild(sibling)));
    }
    else if (m_SortMode == SORT_BY_LAYER)
    {
        child->SetLayer(sibling->m_Layer + 1);
    }
}

void CBaseObject::ApplyReorderQueue()
{
    std::vector<ReorderRequest> queue;
    // Requests made while these are carried out go into the emptied member queue and wait for the
    // next call, so this loop always ends.
    queue.swap(m_ReorderQueue);
    for (const ReorderRequest& request : queue)
    {
        switch (request.kind)
        {
        case 0:
            MoveChildToFront(request.object);
            break;
        case 1:
            MoveChildToBack(request.object);
            break;
        case 2:
            MoveChildBefore(request.object, request.sibling);
            break;
        case 3:
            MoveChildAfter(request.object, request.sibling);
            break;
        case 4:
            // A request for the object's own place is dropped if there is still no parent.
            if (m_Parent)
                m_Parent->MoveChildToFront(this);
            break;
        case 5:
            if (m_Parent)
                m_Parent->MoveChildToBack(this);
            break;
        case 6:
            if (m_Parent)
                BringBefore(request.sibling);
            break;
        case 7:
            if (m_Parent)
                BringAfter(request.sibling);
            break;
        default:
            break;
        }
    }
}

} // namespace QOR

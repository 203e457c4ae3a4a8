/*
 * Holds the patches that wait to be placed: a few in visible slots, the others in a hidden queue.
 * AddPatches fills the slots first, a mouse press takes a patch out, and ReturnPatch or SendBack
 * puts one back; after such a change the remaining patches slide to their new slots. Slots and
 * queue store patch indices, which are looked up in g_LevelScene, and -1 marks an empty slot. The
 * used slots are the first m_UsedSlots ones. The tape also runs the hint button with its reload
 * time. Init must come before patches are added, and again after Clear.
 */
#include "quiltoras/CTape.h"

#include "QOR/config/CConfig.h"
#include "QOR/core/Log.h"
#include "QOR/core/StringUtils.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/particles/CEmmiter.h"
#include "QOR/tween/CTweenManager.h"
#include "quiltoras/CPatch.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "quiltoras/HintEmitter.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace quiltoras
{
namespace
{
const char* const kLayoutFile = "xml/screens/quiltora/tape.xml";
const char* const kHintEmitterFile = "xml/screens/emiters/hint_emiter.xml";

QOR::CTweenManager& Tweens()
{
    return QOR::g_Engine->m_TweenManager;
}

CPatch* PatchAt(int index)
{
    return g_LevelScene ? g_LevelScene->GetPatch(index) : nullptr;
}

// An id of -1 means that no move is running, which is why the tape's move callbacks set it back to
// -1 when they finish.
void CancelMove(CPatch* patch)
{
    if (patch->MoveTweenId() != -1)
        Tweens().RemoveTween(&patch->MoveTweenId());
}

// Moves a patch to the origin of its parent slot. An earlier move is cancelled first, so two
// tweens do not pull the same patch to different places. The patch is also the data that done
// receives.
void Slide(CPatch* patch, float time, void (*done)(void*))
{
    CancelMove(patch);
    patch->MoveTweenId() =
        Tweens().AddMoveTween(patch, 0.0f, 0.0f, time, 0.0f, done, QOR::EASE_IN_SINE, patch);
}

void SetAlpha(QOR::CBaseObject* object, uint8_t alpha)
{
    QOR::Color color = object->GetOwnColor();
    color.a = alpha;
    object->SetColor(color);
}

// The standard shuffle, driven by the engine's rand().
void Shuffle(std::vector<int>& values)
{
    for (std::size_t i = values.size(); i > 1; --i)
        std::swap(values[i - 1], values[std::size_t(std::rand()) % i]);
}
} // namespace

CTape::CTape(const std::string& name) : QOR::CBaseObject(name) {}

CTape::~CTape() = default;

void CTape::Init()
{
    LoadFromFile(kLayoutFile);
    m_TapeContainer = GetChild("tape_container");
    m_HintButton = GetChild("hint_button");
    m_MenuButton = GetChild("menu_button");
    m_PatchesOverlay = GetChild("patches_overlay");
    m_Timer = m_HintButton ? dynamic_cast<QOR::CLabelObject*>(m_HintButton->GetChild("timer")) : nullptr;
    for (const char* name : {"tape_container", "hint_button", "menu_button", "patches_overlay"})
        if (!GetChild(name))
            QOR::LogInfo("Tape has no %s", name);
    if (m_Timer)
        m_Timer->SetVisible(false);

    m_MaxSlots = 0;
    m_TweenTime = 0.0f;
    if (QOR::g_Engine)
    {
        QOR::g_Engine->m_Config.GetInt(m_MaxSlots, "tape_max_slots");
        QOR::g_Engine->m_Config.GetFloat(m_TweenTime, "tape_tweener_speed");
    }
    // The slot table holds five; a tape of none could never hand a patch out.
    if (m_MaxSlots > kSlotCount || m_MaxSlots < 1)
    {
        // With five slots, a setting of 9 becomes 5 and a setting of 0 becomes 1.
        const int clamped = std::clamp(m_MaxSlots, 1, kSlotCount);
        QOR::LogInfo("tape_max_slots %d is outside 1..%d, using %d", m_MaxSlots, kSlotCount, clamped);
        m_MaxSlots = clamped;
    }
    m_UsedSlots = 0;
    for (int i = 0; i < kSlotCount; ++i)
    {
        m_Slots[i].index = -1;
        m_Slots[i].object = nullptr;
        if (i >= m_MaxSlots || !m_TapeContainer)
            continue;
        const std::string name = "slot_" + std::to_string(i);
        m_Slots[i].object = m_TapeContainer->GetChild(name);
        // The usable slots must follow each other without a gap: if slot_2 is missing, the tape
        // keeps slot_0 and slot_1 only, even if slot_3 exists.
        if (!m_Slots[i].object)
        {
            QOR::LogInfo("Tape has no %s", name.c_str());
            // Without its object the slot cannot hold a patch.
            m_MaxSlots = i;
            break;
        }
        m_Slots[i].object->SetClickable(true);
    }
    if (m_MaxSlots < 1)
        m_MaxSlots = 0;

    m_HintReloadLeft = 0.0f;
    m_SlotHintShown = false;
    SetMenuEnabled(false);

    m_SlotHintEmitter = new QOR::CEmmiter("Particles");
    SetupHintEmitter(kHintEmitterFile, m_SlotHintEmitter, nullptr);
    m_SlotHintEmitter->SetZoneType(QOR::ZONE_CIRCLE);
    m_SlotHintEmitter->SetCircleZone(15.0f, 30.0f);
    m_SlotHintEmitter->SetPosition(QOR::Vector());
    // One emitter serves all slots. It stays stopped until a hint is shown, and ShowSlotHint moves
    // it to the slot in question.
    m_SlotHintEmitter->SetStopped(true);
    if (m_Slots[0].object)
        m_Slots[0].object->AddChild(m_SlotHintEmitter);
    else
        AddChild(m_SlotHintEmitter);
    Layout();
}

void CTape::SetMenuEnabled(bool enabled)
{
    if (m_MenuButton)
        m_MenuButton->SetDisabled(!enabled);
}

// The result is -1 both for an empty slot and for a number outside the table.
int CTape::GetSlotPatch(int slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_Slots[slot].index : -1;
}

QOR::CBaseObject* CTape::GetSlotObject(int slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_Slots[slot].object : nullptr;
}

float CTape::SlotHeight(int slot) const
{
    QOR::CBaseObject* object = GetSlotObject(slot);
    return object ? object->GetSize().y : 0.0f;
}

float CTape::SlotWorldY(int slot) const
{
    QOR::CBaseObject* object = GetSlotObject(slot);
    return object ? object->GetWorldTransform().position.y : 0.0f;
}

// Notes where the patches stand on screen before the slots are moved and resized. Callers use
// these heights to start each slide from the patch's old place, so this must run before Layout.
void CTape::RememberPatchHeights()
{
    for (int i = 0; i < kSlotCount; ++i)
    {
        CPatch* patch = i < m_UsedSlots ? PatchAt(m_Slots[i].index) : nullptr;
        m_PatchHeights[i] = patch ? patch->GetWorldTransform().position.y : 0.0f;
    }
}

// Shares the container's height equally among the used slots, so the slots grow when the tape gets
// shorter.
void CTape::Layout()
{
    if (m_UsedSlots <= 0 || !m_TapeContainer)
    {
        for (const Slot& slot : m_Slots)
            if (slot.object)
                slot.object->SetVisible(false);
        return;
    }
    const QOR::Vector size = m_TapeContainer->GetSize();
    // With a height of 500 and three used slots, h is 166 and a is 83 - 250 = -167, so the slots
    // stand at -167, -1 and 165 around the container's middle.
    const int h = int(size.y / float(m_UsedSlots));
    const int a = int(float(h / 2) - size.y / 2.0f);
    const float x = float(int(m_TapeContainer->GetPosition().x));
    // Only the used slots show their frames.
    for (int i = 0; i < m_MaxSlots; ++i)
        if (m_Slots[i].object)
            m_Slots[i].object->SetVisible(i < m_UsedSlots);
    for (int i = 0; i < m_UsedSlots; ++i)
    {
        QOR::CBaseObject* object = m_Slots[i].object;
        if (!object)
            continue;
        object->SetPosition(QOR::Vector(x, float(a + i * h), 0.0f));
        object->SetSize(QOR::Vector(float(int(size.x)), float(h), 0.0f));
        object->SetHotSpot(object->GetHotSpot());
    }
}

// Gives the patch to the slot's object if it is not there yet, puts it at start, measured from the
// slot, and slides it to the slot's origin. It moves only the patch; the slot table is up to the
// caller.
void CTape::MoveInto(int slot, int patchIndex, const QOR::Vector& start, void (*done)(void*))
{
    CPatch* patch = PatchAt(patchIndex);
    QOR::CBaseObject* object = GetSlotObject(slot);
    if (!patch || !object)
        return;
    if (patch->GetParent() != object)
    {
        if (patch->GetParent())
            patch->GetParent()->RemoveChild(patch);
        object->AddChild(patch);
    }
    patch->SetPosition(start);
    Slide(patch, m_TweenTime, done);
}

void CTape::AddPatches(int patchIndex)
{
    CPatch* patch = PatchAt(patchIndex);
    if (!patch)
        return;
    // With five slots and eight patches, the first five land in slots and the other three in the
    // queue.
    if (m_UsedSlots < m_MaxSlots)
    {
        for (int i = 0; i < m_MaxSlots; ++i)
        {
            if (m_Slots[i].index != -1)
                continue;
            m_Slots[i].index = patchIndex;
            ++m_UsedSlots;
            patch->SetState(PATCH_IN_SLOT, true);
            patch->SetPosition(QOR::Vector());
            if (m_Slots[i].object)
                m_Slots[i].object->AddChild(patch);
            break;
        }
        // One more used slot changes the share of all of them, so the whole tape is laid out
        // again.
        Layout();
        return;
    }
    m_Queue.push_back(patchIndex);
    // A queued patch is invisible and waits one slot height above the top slot, the place from
    // which TakeOut later slides it in.
    SetAlpha(patch, 0);
    patch->SetState(PATCH_QUEUED, true);
    patch->SetPosition(QOR::Vector(0.0f, -SlotHeight(0), 0.0f));
}

// Makes the patch of slot k the dragged one and closes the gap. With an empty queue the tape
// becomes one slot shorter; otherwise the patches above the gap move down and the queue fills slot
// 0.
void CTape::TakeOut(int k)
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene || k < 0 || k >= m_UsedSlots)
        return;
    CPatch* patch = PatchAt(m_Slots[k].index);
    if (!patch)
        return;
    // A patch may be taken while it still slides into its slot, and that move would go on pulling
    // it away from the mouse.
    CancelMove(patch);
    if (m_SlotHintShown)
        StopSlotHint();

    // The scene must get the index before the slot is emptied below.
    scene->SetDraggedIndex(m_Slots[k].index);
    patch->PlayTakeSound();
    patch->SetState(PATCH_OVER_TAPE, true);
    patch->SetPosition(QOR::GetEngineMousePosition());
    m_Slots[k].index = -1;

    if (m_Queue.empty())
    {
        RememberPatchHeights();
        float oldY[kSlotCount] = {};
        std::copy(std::begin(m_PatchHeights), std::end(m_PatchHeights), std::begin(oldY));
        // With A, B, C, D in the slots and k = 1, the slots become A, C, D and the last one is
        // freed. The remembered heights move along with their patches.
        for (int i = k; i + 1 < m_UsedSlots; ++i)
        {
            m_Slots[i].index = m_Slots[i + 1].index;
            oldY[i] = oldY[i + 1];
            CPatch* moved = PatchAt(m_Slots[i].index);
            if (moved && m_Slots[i].object)
            {
                if (moved->GetParent())
                    moved->GetParent()->RemoveChild(moved);
                m_Slots[i].object->AddChild(moved);
                moved->SetPosition(QOR::Vector());
            }
        }
        m_Slots[m_UsedSlots - 1].index = -1;
        // The freed slot must not take presses any more; ReturnAt makes it clickable again when
        // the tape grows.
        if (m_Slots[m_UsedSlots - 1].object)
            m_Slots[m_UsedSlots - 1].object->SetClickable(false);
        --m_UsedSlots;
        Layout();
        // The slots have moved by now, so the start offset makes up for it: a patch that stood at
        // 300 and now belongs to a slot at 250 starts at 50 and slides to 0.
        for (int i = 0; i < m_UsedSlots; ++i)
            MoveInto(i, m_Slots[i].index, QOR::Vector(0.0f, oldY[i] - SlotWorldY(i), 0.0f),
                     &CTape::OnPatchMoved);
        return;
    }

    // Going from the bottom up carries the gap to the top: for A, empty, C the patch A moves into
    // slot 1 and slot 0 becomes free. The slots keep their size, so a patch starts exactly one
    // slot height above its new place.
    for (int i = m_UsedSlots - 1; i >= 1; --i)
    {
        if (m_Slots[i].index != -1)
            continue;
        m_Slots[i].index = m_Slots[i - 1].index;
        m_Slots[i - 1].index = -1;
        MoveInto(i, m_Slots[i].index, QOR::Vector(0.0f, -SlotHeight(i), 0.0f), &CTape::OnPatchMoved);
    }
    // The queue is used from its back, so a patch that InsertPatch pushed out last is the first to
    // come back.
    const int popped = m_Queue.back();
    m_Queue.pop_back();
    m_Slots[0].index = popped;
    if (CPatch* next = PatchAt(popped))
    {
        // Its fade out of the tape may still be running.
        Tweens().RemoveTweensOf(next);
        // The tween behind the old id has just been removed, so the id is cleared before MoveInto
        // would try to cancel it.
        next->MoveTweenId() = -1;
        next->SetState(PATCH_IN_SLOT, true);
        // The slide starts from wherever the patch is now, so one that was still on its way out
        // simply turns round.
        MoveInto(0, popped, next->GetPosition(), &CTape::OnPatchMoved);
        Tweens().AddAlphaTween(next, 255.0f, m_TweenTime, 0.0f, nullptr, QOR::EASE_IN_SINE);
    }
}

// Returns the dragged patch at the mouse position. SendBack does the same for a given patch, at
// the place where that patch stands.
void CTape::ReturnPatch()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene || !m_TapeContainer)
        return;
    const int dragged = scene->GetDraggedIndex();
    if (!PatchAt(dragged))
        return;
    ReturnAt(QOR::GetEngineMousePosition(), dragged);
}

void CTape::SendBack(int patchIndex)
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    CPatch* patch = PatchAt(patchIndex);
    if (!scene || !patch || !m_TapeContainer)
        return;
    // The hint on this patch is dropped before it goes back to the tape.
    scene->ForgetHintOn(patchIndex);
    ReturnAt(patch->GetWorldTransform().position, patchIndex);
}

// Chooses the slot for a returning patch and makes room for it if the tape is not full, then
// leaves the actual move to InsertPatch.
void CTape::ReturnAt(const QOR::Vector& at, int patchIndex)
{
    RememberPatchHeights();
    // Below the tape's middle it goes to the end, over a slot into that slot.
    int k = 0;
    bool grown = false;
    // The number is worked out before the tape grows: with 3 of 5 slots used, k = 3 is the slot
    // about to be added. On a full tape it is the last slot.
    if (at.y > m_TapeContainer->GetWorldTransform().position.y)
        k = m_UsedSlots < m_MaxSlots ? m_UsedSlots : m_UsedSlots - 1;
    if (m_UsedSlots < m_MaxSlots)
    {
        if (m_Slots[m_UsedSlots].object)
            m_Slots[m_UsedSlots].object->SetClickable(true);
        ++m_UsedSlots;
        Layout();
        grown = true;
    }
    // The slots are tested after Layout, so the point is compared with their new places. A slot
    // under it overrides the choice made above.
    if (m_TapeContainer->IsContains(at))
        for (int i = 0; i < m_UsedSlots; ++i)
            if (m_Slots[i].object && m_Slots[i].object->IsContains(at))
            {
                k = i;
                break;
            }
    InsertPatch(std::max(k, 0), patchIndex, grown);
}

// Puts a patch into slot k. When the tape has just grown, its last slot is empty and the patches
// from k on move down by one. Otherwise the patch in slot 0 goes to the queue and those up to k
// move up.
void CTape::InsertPatch(int k, int patchIndex, bool grown)
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    CPatch* patch = PatchAt(patchIndex);
    if (!scene || !patch || m_UsedSlots <= 0)
        return;
    k = std::clamp(k, 0, m_UsedSlots - 1);
    // The position on screen is read before the patch leaves its parent, so that the slide can
    // start where the patch was let go.
    const QOR::Vector world = patch->GetWorldTransform().position;
    if (patch->GetParent())
        patch->GetParent()->RemoveChild(patch);
    patch->SetState(PATCH_IN_SLOT, true);
    // DispatchEvent takes a new patch only while the dragged index is -1.
    scene->SetDraggedIndex(-1);

    if (!grown)
    {
        const int out = m_Slots[0].index;
        if (CPatch* queued = PatchAt(out))
        {
            scene->ForgetHintOn(out);
            m_Queue.push_back(out);
            // OnPatchRemoved takes the patch off the slot only in this state, so the state is set
            // before the slide out begins.
            queued->SetState(PATCH_QUEUED, true);
            Tweens().RemoveTweensOf(queued);
            queued->MoveTweenId() = -1;
            queued->MoveTweenId() = Tweens().AddMoveTween(queued, 0.0f, -SlotHeight(0), m_TweenTime, 0.0f,
                                                          &CTape::OnPatchRemoved, QOR::EASE_IN_SINE, queued);
            Tweens().AddAlphaTween(queued, 0.0f, m_TweenTime, 0.0f, nullptr, QOR::EASE_IN_SINE);
        }
        // Putting X into slot 2 of A, B, C, D, E sends A to the queue and gives B, C, X, D, E. The
        // moved patches start one slot height below their new place, which is where they were.
        for (int j = 0; j < k; ++j)
        {
            m_Slots[j].index = m_Slots[j + 1].index;
            MoveInto(j, m_Slots[j].index, QOR::Vector(0.0f, SlotHeight(j), 0.0f), &CTape::OnPatchMoved);
        }
    }
    else
    {
        float oldY[kSlotCount] = {};
        std::copy(std::begin(m_PatchHeights), std::end(m_PatchHeights), std::begin(oldY));
        // Putting X into slot 1 of A, B, C and an empty slot gives A, X, B, C. Working from the
        // end keeps an index from being overwritten before it is copied.
        for (int i = m_UsedSlots - 1; i > k; --i)
        {
            m_Slots[i].index = m_Slots[i - 1].index;
            oldY[i] = oldY[i - 1];
        }
        for (int i = 0; i < m_UsedSlots; ++i)
            if (i != k && m_Slots[i].index != -1)
                MoveInto(i, m_Slots[i].index, QOR::Vector(0.0f, oldY[i] - SlotWorldY(i), 0.0f),
                         &CTape::OnPatchMoved);
    }

    m_Slots[k].index = patchIndex;
    if (QOR::CBaseObject* object = m_Slots[k].object)
    {
        const QOR::Vector slotWorld = object->GetWorldTransform().position;
        object->AddChild(patch);
        MoveInto(k, patchIndex, QOR::Vector(world.x - slotWorld.x, world.y - slotWorld.y, 0.0f),
                 &CTape::OnPatchPut);
    }
    // The patches have changed slots, so the emitter has to follow the hinted one or stop if that
    // patch has left the slots.
    FollowHintedSlot();
}

void CTape::OnPatchRemoved(void* data)
{
    CPatch* patch = static_cast<CPatch*>(data);
    patch->MoveTweenId() = -1;
    // If the patch was called back into a slot in the meantime, its state has changed and it keeps
    // its parent.
    if (patch->GetState() == PATCH_QUEUED && patch->GetParent())
        patch->GetParent()->RemoveChild(patch);
}

void CTape::OnPatchMoved(void* data)
{
    static_cast<CPatch*>(data)->MoveTweenId() = -1;
}

void CTape::OnPatchPut(void* data)
{
    CPatch* patch = static_cast<CPatch*>(data);
    if (!patch->GetTapePutSound().empty())
        QOR::PlayGuiSound(patch->GetTapePutSound());
    patch->MoveTweenId() = -1;
}

void CTape::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene || !sender)
        return;
    const bool playing = scene->GetState() == SCENE_PLAYING;
    if (event.type == QOR::EVENT_CLICK && sender == m_HintButton)
    {
        // Any tutorial may wait for the hint, the time throw's too.
        scene->OnTutorialGoal(2);
        if (playing)
            UseHint();
        return;
    }
    if (event.type == QOR::EVENT_CLICK && sender == m_MenuButton)
    {
        if (playing)
            scene->OpenPauseWindow();
        return;
    }
    // Only one patch can be dragged at a time, so presses are ignored while another is held.
    if (event.type != QOR::EVENT_MOUSE_DOWN || !playing || scene->GetDraggedIndex() != -1)
        return;
    for (int i = 0; i < m_UsedSlots; ++i)
    {
        if (m_Slots[i].object != sender || m_Slots[i].index == -1)
            continue;
        // Taking any patch ends the current hint, even if the hint is on a different patch.
        if (CPatch* hinted = PatchAt(scene->GetHintedIndex()))
        {
            hinted->StopHint(false);
            scene->SetHintedIndex(-1);
        }
        TakeOut(i);
        return;
    }
}

// Counts the hint in the level's result, picks a slot by the rules below and starts the reload.
// With an empty tape the scene shows the hint on the table instead.
void CTape::UseHint()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene)
        return;
    ++scene->GetLevelResult().m_Hints;
    QOR::PlayGuiSound("hint_use");
    const int n = m_UsedSlots;
    const int h = scene->GetHintedIndex();
    CPatch* hinted = PatchAt(h);
    auto hintSlot = [&](int slot)
    {
        const int target = m_Slots[slot].index;
        // If the chosen slot holds the patch already hinted, its hint goes on without a restart.
        if (target != h)
        {
            if (hinted)
                hinted->StopHint(false);
            scene->HintPatch(target);
        }
        ShowSlotHint(slot);
    };

    if (n > 0 && scene->IsTutorialShown() && scene->GetLevelNumber() == 1)
    {
        // In the first level's tutorial the choice is fixed: the first slot for the left hand with
        // at least two patches, otherwise the second.
        int target = scene->IsLeftHand() && n >= 2 ? 0 : 1;
        // The tutorial points at the second slot; with one patch there is only the first.
        if (target >= n)
            target = 0;
        hintSlot(target);
    }
    else if (n == 1)
    {
        hintSlot(0);
    }
    else if (n >= 2 && !hinted)
    {
        hintSlot(std::rand() % (n - 1));
    }
    else if (n >= 2)
    {
        // A new hint should show another patch, so the hinted one is left out. At least two slots
        // are used and the hinted patch fills at most one of them, so the list has an entry to
        // take.
        std::vector<int> slots;
        for (int i = 0; i < n; ++i)
            if (m_Slots[i].index != h)
                slots.push_back(i);
        Shuffle(slots);
        hintSlot(slots.front());
    }
    else
    {
        scene->ShowTableHint(h);
    }

    // Update counts this down and OnHintReloaded gives the button back at the end.
    m_HintReloadLeft = kHintReloadSeconds;
    SetTimerText(int(kHintReloadSeconds));
    if (m_HintButton)
        m_HintButton->SetDisabled(true);
    if (m_Timer)
        m_Timer->SetVisible(true);
}

void CTape::ShowSlotHint(int slot)
{
    QOR::CBaseObject* object = GetSlotObject(slot);
    if (!m_SlotHintEmitter || !object)
        return;
    if (m_SlotHintEmitter->GetParent() != object)
    {
        if (m_SlotHintEmitter->GetParent())
            m_SlotHintEmitter->GetParent()->RemoveChild(m_SlotHintEmitter);
        object->AddChild(m_SlotHintEmitter);
    }
    // An emitter that is already running is only moved, not started again.
    if (!m_SlotHintShown)
    {
        m_SlotHintEmitter->SetStopped(false);
        m_SlotHintEmitter->SetEmissionTime(0.0f);
    }
    m_SlotHintShown = true;
}

void CTape::StopSlotHint()
{
    if (m_SlotHintEmitter)
        m_SlotHintEmitter->Stop();
    m_SlotHintShown = false;
}

int CTape::HintedSlot() const
{
    const int h = g_LevelScene ? g_LevelScene->GetHintedIndex() : -1;
    // Empty slots hold -1 too, so without this check a missing hint could be taken for one on an
    // empty slot.
    if (h == -1)
        return -1;
    for (int i = 0; i < m_UsedSlots; ++i)
        if (m_Slots[i].index == h)
            return i;
    return -1;
}

// Called after patches have changed slots. It moves a visible slot hint to the new slot of its
// patch, or stops it when the patch is no longer in a slot.
void CTape::FollowHintedSlot()
{
    if (!m_SlotHintShown)
        return;
    const int slot = HintedSlot();
    if (slot == -1)
        StopSlotHint();
    else
        ShowSlotHint(slot);
}

void CTape::SetTimerText(int seconds)
{
    if (m_Timer)
        m_Timer->SetText(QOR::IntToWString(seconds));
}

int CTape::Update()
{
    const int result = QOR::CBaseObject::Update();
    // When the base class returns more than WALK_INACTIVE, the reload time does not run in this
    // step.
    if (result > QOR::WALK_INACTIVE)
        return result;
    if (m_HintReloadLeft > 0.0f)
    {
        m_HintReloadLeft -= float(QOR::GetEngineTimeStep());
        // The step may go past zero, so the rest is set to exactly 0. The outer check then fails
        // from the next update on, and the reload is reported once.
        if (m_HintReloadLeft <= 0.0f)
        {
            m_HintReloadLeft = 0.0f;
            OnHintReloaded();
        }
        // The fraction is cut off: with 9.6 seconds left the timer shows 9, and during the last
        // second it shows 0.
        SetTimerText(int(m_HintReloadLeft));
    }
    return QOR::WALK_NOT_HANDLED;
}

void CTape::OnHintReloaded()
{
    // A button that is already enabled needs no reload, so the sound is not played again.
    if (!m_HintButton || !m_HintButton->IsDisabled())
        return;
    m_HintButton->SetDisabled(false);
    if (m_Timer)
        m_Timer->SetVisible(false);
    QOR::PlayGuiSound("hint_reload");
}

void CTape::DebugReloadHint()
{
    if (m_HintReloadLeft <= 0.0f)
        return;
    m_HintReloadLeft = 0.0f;
    SetTimerText(0);
    OnHintReloaded();
}

void CTape::SetLeftHand(bool leftHand)
{
    if (m_SlotHintEmitter)
        m_SlotHintEmitter->Update();
    // The negative x scale mirrors the overlay for the left hand; its size stays the same.
    if (m_PatchesOverlay)
        m_PatchesOverlay->SetScale(QOR::Vector(leftHand ? -0.75f : 0.75f, 0.75f, 0.0f));
}

void CTape::SetBackground(const std::string& name)
{
    QOR::CBaseObject* backgrounds = GetChild("bg_container");
    if (!backgrounds)
        return;
    // Only the child with the given name is shown. If there is none, all backgrounds are hidden.
    for (QOR::CBaseObject* child : backgrounds->GetChildren())
        child->SetVisible(child->GetName() == name);
}

// Empties the slot table and hands the queued indices to the caller. The patches themselves are
// not touched: those in slots stay children of the slot objects.
std::vector<int> CTape::ReleaseAll()
{
    for (int i = 0; i < kSlotCount; ++i)
    {
        m_Slots[i].index = -1;
        if (m_Slots[i].object)
            m_Slots[i].object->SetClickable(false);
    }
    m_UsedSlots = 0;
    std::vector<int> queued;
    queued.swap(m_Queue);
    return queued;
}

void CTape::Clear()
{
    if (m_SlotHintShown)
        StopSlotHint();
    // A queued patch normally has no parent, so removing the tape's children would not reach it,
    // and it is destroyed here through its index. The scene must therefore still know its patches
    // at this point.
    for (int index : m_Queue)
        if (CPatch* patch = PatchAt(index))
            patch->Destroy();
    RemoveAllChilds();
    m_Queue.clear();
    for (Slot& slot : m_Slots)
        slot = Slot();
    m_UsedSlots = 0;
    // These pointed into the children just removed. They stay null until Init loads the layout
    // again.
    m_TapeContainer = m_PatchesOverlay = m_HintButton = m_MenuButton = nullptr;
    m_Timer = nullptr;
    m_SlotHintEmitter = nullptr;
}
} // namespace quiltoras

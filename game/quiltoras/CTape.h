#pragma once
// The strip beside the workspace holding the patches still to place: up to
// five visible slots and a waiting queue behind them, taken from its back.
// It also carries the hint button with its reload, the menu button and the
// glitter that marks the hinted slot.
//
// Made by the level scene's Init inside the scene's "tape_container". Patches
// in slots are children of the slot objects; queued patches have no parent
// and are owned by the tape until they come back out (Clear deletes them).
#include "QOR/gui/CBaseObject.h"

#include <string>
#include <vector>

namespace QOR
{
class CEmmiter;
class CLabelObject;
} // namespace QOR

namespace quiltoras
{
class CTape : public QOR::CBaseObject
{
public:
    static constexpr int kSlotCount = 5;
    static constexpr float kHintReloadSeconds = 30.0f;

    explicit CTape(const std::string& name);
    ~CTape() override;

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    int Update() override;

    void Init();
    void AddPatches(int patchIndex);
    void TakeOut(int slot);
    void ReturnPatch();
    void SendBack(int patchIndex);
    // Puts the patch back into the slot at the point (or the nearest end).
    void ReturnAt(const QOR::Vector& at, int patchIndex);
    void InsertPatch(int slot, int patchIndex, bool grown);
    void Layout();
    void UseHint();
    void ShowSlotHint(int slot);
    void StopSlotHint();
    void OnHintReloaded();
    void DebugReloadHint();
    void SetLeftHand(bool leftHand);
    void SetBackground(const std::string& name);
    void Clear();
    // Empties every slot (the patches stay where they are) and the queue,
    // whose patches the caller then owns.
    std::vector<int> ReleaseAll();

    static void OnPatchRemoved(void* patch);
    static void OnPatchMoved(void* patch);
    static void OnPatchPut(void* patch);

    int GetMaxSlots() const { return m_MaxSlots; }
    int GetUsedSlots() const { return m_UsedSlots; }
    // -1 for an empty slot or a slot number out of range.
    int GetSlotPatch(int slot) const;
    QOR::CBaseObject* GetSlotObject(int slot) const;
    const std::vector<int>& GetQueue() const { return m_Queue; }
    QOR::CBaseObject* GetMenuButton() const { return m_MenuButton; }
    QOR::CBaseObject* GetHintButton() const { return m_HintButton; }
    QOR::CBaseObject* GetTapeContainer() const { return m_TapeContainer; }
    QOR::CEmmiter* GetSlotHintEmitter() const { return m_SlotHintEmitter; }
    float GetHintReloadLeft() const { return m_HintReloadLeft; }
    bool IsSlotHintShown() const { return m_SlotHintShown; }
    // Enabling or disabling sends the disabled-change notice.
    void SetMenuEnabled(bool enabled);

private:
    struct Slot
    {
        int index = -1;
        QOR::CBaseObject* object = nullptr;
    };

    float SlotHeight(int slot) const;
    // Re-parents the patch into the slot's object at start and slides it to the centre.
    void MoveInto(int slot, int patchIndex, const QOR::Vector& start, void (*done)(void*));
    float SlotWorldY(int slot) const;
    // The on-screen heights of the slots' patches before the slots change size.
    void RememberPatchHeights();
    // The slot whose patch is the hinted one, or -1.
    int HintedSlot() const;
    // After slots changed hands: the glitter stays on the hinted patch's slot.
    void FollowHintedSlot();
    void SetTimerText(int seconds);

    int m_MaxSlots = 0;
    Slot m_Slots[kSlotCount];
    std::vector<int> m_Queue;
    QOR::CEmmiter* m_SlotHintEmitter = nullptr;
    int m_UsedSlots = 0;
    QOR::CBaseObject* m_TapeContainer = nullptr;
    QOR::CBaseObject* m_PatchesOverlay = nullptr;
    QOR::CBaseObject* m_HintButton = nullptr;
    QOR::CBaseObject* m_MenuButton = nullptr;
    QOR::CLabelObject* m_Timer = nullptr;
    float m_HintReloadLeft = 0.0f;
    float m_TweenTime = 0.0f;
    bool m_SlotHintShown = false;
    float m_PatchHeights[kSlotCount] = {};
};
} // namespace quiltoras

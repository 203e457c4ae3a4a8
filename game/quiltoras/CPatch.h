#pragma once
// One piece of a level's picture: its pictures, its place on the workspace,
// its shadow, hint pulse and particles, and the states that move it between
// the tape, the mouse, the table and its place.
//
// Made by the level loader and kept, not owned, in the level scene's patch
// list; the patch itself lives in whichever container or tape slot its state
// puts it in (in the tape's queue it has no parent and the tape owns it).
// Its children and its landing emitter are its own; its hint emitter is a
// child of the workspace's "correct_container". Reaches the scene through
// g_LevelScene.
#include "QOR/core/Vector.h"
#include "QOR/gui/CBaseObject.h"
#include "QOR/tween/Easing.h"

#include <memory>
#include <string>

namespace QOR
{
class CEmmiter;
class CGraphicsObject;
} // namespace QOR

namespace quiltoras
{
enum PatchState
{
    PATCH_NONE = 0,
    PATCH_SETTLED = 1,
    PATCH_ON_TABLE = 2,
    PATCH_DRAGGED = 3,
    PATCH_OVER_TAPE = 4,
    PATCH_IN_SLOT = 5,
    PATCH_QUEUED = 6,
    PATCH_HINTED = 7,
};

class CPatch : public QOR::CBaseObject
{
public:
    explicit CPatch(const std::string& name);
    ~CPatch() override;

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    int OnMouseMove() override;
    int OnMouseDown(int button) override;
    int OnMouseUp(int button) override;
    int Update() override;

    void Init(int levelId, int patchId);
    void InitSounds(int material);
    void InitParticles();

    // instant matters only for state 1 (settled at once, uncounted).
    void SetState(int state, bool instant);
    int GetState() const { return m_State; }
    int GetPreviousState() const { return m_PreviousState; }

    void SetAngle(int degrees);
    int GetAngle() const { return m_PatchAngle; }
    int GetPatchId() const { return m_PatchId; }

    QOR::Vector GetPlacePosition() const { return m_Place; }
    void SetPlacePosition(const QOR::Vector& place) { m_Place = place; }
    QOR::Vector GetHitBox() const { return m_HitBox; }
    void SetHitBox(const QOR::Vector& box) { m_HitBox = box; }
    QOR::Vector GetVolumeOffset() const { return m_VolumeOffset; }
    void SetVolumeOffset(const QOR::Vector& offset);
    void UpdateHitBox();

    bool IsOnPlace();
    bool IsOverTape();
    void Place(bool instant);
    void FollowMouse();

    void GrowHint();
    void ShrinkHint(bool repeat);
    // Ends the pulse and returns to the state before the hint; a patch that
    // is not hinted is left alone. flag: stop at once instead of shrinking.
    void StopHint(bool flag);
    void StartHintEmitter();
    // One update of the hint and landing emitters, so their particles follow a new layout.
    void UpdateEmitters();

    void PlayTakeSound();
    const std::string& GetTapePutSound() const { return m_TapePutSound; }

    // The tape slides the patch with this tween id.
    int& MoveTweenId() { return m_MoveTweenId; }
    void SetDragOffset(float x, float y) { m_DragOffsetX = x, m_DragOffsetY = y; }
    QOR::CGraphicsObject* GetImage() const { return m_Image; }
    QOR::CGraphicsObject* GetIcon() const { return m_Icon; }
    QOR::CGraphicsObject* GetShadow() const { return m_Shadow; }
    QOR::CGraphicsObject* GetVolume() const { return m_Volume; }
    QOR::CEmmiter* GetHintEmitter() const { return m_HintEmitter; }
    QOR::Vector GetShadowFlyOffset() const { return m_ShadowFlyOffset; }
    QOR::Vector GetShadowTableOffset() const { return m_ShadowTableOffset; }

    static void OnPlaced(void* patch);
    static void OnReturnDone(void* patch);
    static void OnPlaceEffectDone(void* patch);
    static void OnHintGrown(void* patch);
    static void OnHintShrunk(void* patch);
    static void OnHintStopped(void* patch);

private:
    struct PlaceEffect
    {
        float showTime = 0.0f;
        float hideTime = 0.0f;
        QOR::EaseType showEase = QOR::EASE_LINEAR;
        QOR::EaseType hideEase = QOR::EASE_LINEAR;
    };

    void PickUp();
    void Drop();
    void RemoveHintTweens();
    void SetLooks(bool image, bool volume, bool icon, bool shadow);
    void AddTo(QOR::CBaseObject* container);

    QOR::CEmmiter* m_HintEmitter = nullptr;
    QOR::CEmmiter* m_PlaceEmitter = nullptr;
    QOR::CGraphicsObject* m_Image = nullptr;
    QOR::CGraphicsObject* m_Volume = nullptr;
    QOR::CGraphicsObject* m_Icon = nullptr;
    QOR::CGraphicsObject* m_Shadow = nullptr;
    QOR::CGraphicsObject* m_Overlay = nullptr;
    std::string m_TakeSound;
    std::string m_TapePutSound;
    std::string m_WrongPutSound;
    std::string m_RightPutSound;
    int m_State = PATCH_NONE;
    int m_PatchAngle = 0;
    int m_PreviousState = PATCH_NONE;
    int m_PatchId = 0;
    QOR::Vector m_Place;
    QOR::Vector m_HitBox;
    QOR::Vector m_VolumeOffset;
    int m_AllowableMiss = 0;
    float m_GoToPlaceTime = 0.0f;
    QOR::Vector m_ShadowFlyOffset;
    QOR::Vector m_ShadowTableOffset;
    float m_ShadowFlyAlpha = 0.0f;
    float m_ShadowTableAlpha = 0.0f;
    float m_DragOffsetX = 0.0f;
    float m_DragOffsetY = 0.0f;
    int m_MoveTweenId = -1;
    std::unique_ptr<PlaceEffect> m_PlaceEffect;
    bool m_ParticlesReady = false;
    float m_HintSizeOnTape = 0.0f;
    float m_HintSizeOnTable = 0.0f;
    float m_HintTapeUpTime = 0.0f;
    float m_HintTapeDownTime = 0.0f;
    float m_HintTableUpTime = 0.0f;
    float m_HintTableDownTime = 0.0f;
    int m_HintTweenIds[3] = {-1, -1, -1};
};
} // namespace quiltoras

/*
 * Runs one patch as a state machine, from tape slot or table, through dragging, to its final
 * place. SetState is the hub: it sets visibility, clickability and parent container, while PickUp,
 * FollowMouse and Drop decide which state comes next. Animations continue through static tween
 * callbacks that receive the patch as their data pointer, so it must outlive its tweens. Init must
 * run first; it zeroes m_Place, which InitParticles reads, so the place has to be set between the
 * two. Counters, containers and the dragged and hinted indices are shared through g_LevelScene.
 */
#include "quiltoras/CPatch.h"

#include "QOR/config/CConfig.h"
#include "QOR/core/Log.h"
#include "QOR/core/Matrix.h"
#include "QOR/core/SinTable.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/particles/CEmmiter.h"
#include "QOR/tween/CTweenManager.h"
#include "quiltoras/CDownPanel.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "quiltoras/CTape.h"
#include "quiltoras/HintEmitter.h"

#include <algorithm>
#include <cmath>

namespace quiltoras
{
namespace
{
const char* const kHintEmitterFile = "xml/screens/emiters/hint_emiter.xml";
const char* const kPlaceEmitterFile = "xml/screens/emiters/on_place_emiter.xml";
const float kDegreesToRadians = 3.1415927f / 180.0f;

// Needs a live engine, whereas the config readers below return zero or an empty string without
// one.
QOR::CTweenManager& Tweens()
{
    return QOR::g_Engine->m_TweenManager;
}

float ConfigFloat(const char* key)
{
    float value = 0.0f;
    if (QOR::g_Engine)
        QOR::g_Engine->m_Config.GetFloat(value, key);
    return value;
}

int ConfigInt(const char* key)
{
    int value = 0;
    if (QOR::g_Engine)
        QOR::g_Engine->m_Config.GetInt(value, key);
    return value;
}

std::string ConfigString(const char* key)
{
    std::string value;
    if (QOR::g_Engine)
        QOR::g_Engine->m_Config.GetString(value, key);
    return value;
}

// (x cos a - y sin a, y cos a + x sin a) with the engine's sine table.
QOR::Vector Turned(const QOR::Vector& v, int degrees)
{
    if (degrees == 0)
        return v;
    const float radians = float(degrees) * kDegreesToRadians;
    const float s = QOR::TableSin(radians);
    const float c = QOR::TableCos(radians);
    // For example (10, 0) turned by 90 degrees gives about (0, 10); z passes through unchanged.
    return QOR::Vector(v.x * c - v.y * s, v.y * c + v.x * s, v.z);
}

// An id of -1 means no tween is held, so calling this twice is harmless.
void CancelTween(int& id)
{
    if (id != -1)
        Tweens().RemoveTween(&id);
    id = -1;
}
} // namespace

CPatch::CPatch(const std::string& name) : QOR::CBaseObject(name) {}

CPatch::~CPatch() = default;

void CPatch::Init(int levelId, int patchId)
{
    // The config values come first because the shadow set-up further down already uses the fly
    // alpha and fly offset.
    m_AllowableMiss = ConfigInt("patch_allowable_miss");
    m_GoToPlaceTime = ConfigFloat("patch_go_to_place_speed");
    m_ShadowFlyOffset =
        QOR::Vector(ConfigFloat("patch_shadow_fly_offset_x"), ConfigFloat("patch_shadow_fly_offset_y"), 0.0f);
    m_ShadowTableOffset = QOR::Vector(ConfigFloat("patch_shadow_table_offset_x"),
                                      ConfigFloat("patch_shadow_table_offset_y"), 0.0f);
    m_ShadowFlyAlpha = ConfigFloat("patch_shadow_fly_alpha");
    m_ShadowTableAlpha = ConfigFloat("patch_shadow_table_alpha");
    m_HintSizeOnTape = ConfigFloat("hint_size_on_tape");
    m_HintSizeOnTable = ConfigFloat("hint_size_on_table");
    m_HintTapeUpTime = ConfigFloat("hint_tape_size_up_time");
    m_HintTapeDownTime = ConfigFloat("hint_tape_size_down_time");
    m_HintTableUpTime = ConfigFloat("hint_table_size_up_time");
    m_HintTableDownTime = ConfigFloat("hint_table_size_down_time");

    m_PatchId = patchId;
    // Level 3, patch 7 gives "images/level_3/7", to which the suffixes below are added.
    const std::string base = "images/level_" + std::to_string(levelId) + "/" + std::to_string(patchId);

    m_Image = new QOR::CGraphicsObject("image");
    m_Overlay = new QOR::CGraphicsObject("image");
    m_Shadow = new QOR::CGraphicsObject("shadow");
    m_Volume = new QOR::CGraphicsObject("volume");
    m_Icon = new QOR::CGraphicsObject("icon");
    // Image, overlay and shadow share one texture, so the shadow and the placing flash have
    // exactly the outline of the patch.
    m_Image->SetTexture(base + "_object.png");
    m_Overlay->SetTexture(base + "_object.png");
    m_Shadow->SetTexture(base + "_object.png");
    m_Volume->SetTexture(base + "_volume.png");
    m_Icon->SetTexture(base + "_icon.png");

    // The overlay stays transparent and hidden until OnPlaced fades it in for the flash.
    QOR::Color clear = m_Overlay->GetColor();
    clear.a = 0;
    m_Overlay->SetColor(clear);
    m_Overlay->SetVisible(false);
    m_Shadow->SetColor(QOR::Color(uint8_t(int(m_ShadowFlyAlpha)), 0, 0, 0));
    m_Shadow->SetPosition(m_ShadowFlyOffset);

    SetSize(m_Image->GetSize());
    SetHotSpot(m_HotSpotType);

    m_DragOffsetX = m_DragOffsetY = 0.0f;
    m_HitBox = QOR::Vector();
    m_PlaceEffect = std::make_unique<PlaceEffect>();
    m_PlaceEffect->showTime = ConfigFloat("patch_place_effect_show_time");
    m_PlaceEffect->hideTime = ConfigFloat("patch_place_effect_hide_time");
    m_PlaceEffect->showEase = QOR::EaseTypeFromName(ConfigString("patch_place_effect_show_type"));
    m_PlaceEffect->hideEase = QOR::EaseTypeFromName(ConfigString("patch_place_effect_hide_type"));
    m_ParticlesReady = false;
    m_Place = QOR::Vector();
    m_PatchAngle = 0;
    m_MoveTweenId = -1;

    // The parts are handed to the child list here; the destructor does not delete them itself.
    AddChild(m_Icon);
    AddChild(m_Shadow);
    AddChild(m_Volume);
    AddChild(m_Image);
    AddChild(m_Overlay);
}

// Material 2 gives names such as "patch_take_2". Until this has run the names are empty, and the
// play calls in this class skip empty names.
void CPatch::InitSounds(int material)
{
    const std::string m = std::to_string(material);
    m_TakeSound = "patch_take_" + m;
    m_TapePutSound = "patch_tape_put_" + m;
    m_WrongPutSound = "patch_wrong_put_" + m;
    m_RightPutSound = "patch_right_put_" + m;
}

// Builds both emitters once; m_ParticlesReady turns later calls into no-ops. StartHintEmitter
// refuses to work before that flag is set.
void CPatch::InitParticles()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!m_Image || m_ParticlesReady)
        return;
    // Emitters are positioned by the image's corner, not its centre: a place of (300, 200) with an
    // 80 by 60 image puts the hint emitter at (260, 170).
    const QOR::Vector half(m_Image->GetSize().x / 2.0f, m_Image->GetSize().y / 2.0f, 0.0f);
    const int layer = int(float(GetLayer()) + 10.0f);

    m_HintEmitter = new QOR::CEmmiter("Particles");
    SetupHintEmitter(kHintEmitterFile, m_HintEmitter, m_Image);
    m_HintEmitter->SetPosition(QOR::Vector(m_Place.x - half.x, m_Place.y - half.y, 0.0f));
    m_HintEmitter->SetLayer(layer);
    m_HintEmitter->SetStopped(true);
    // In the correct container the hint sparkles at the patch's destination, wherever the patch
    // itself is. The place emitter below is a child of the patch and moves with it.
    if (scene && scene->GetCorrectContainer())
        scene->GetCorrectContainer()->AddChild(m_HintEmitter);
    else
        AddChild(m_HintEmitter);

    m_PlaceEmitter = new QOR::CEmmiter("WinParticles");
    SetupHintEmitter(kPlaceEmitterFile, m_PlaceEmitter, m_Image);
    m_PlaceEmitter->SetPosition(QOR::Vector(-half.x, -half.y, 0.0f));
    m_PlaceEmitter->SetLayer(layer);
    m_PlaceEmitter->SetStopped(true);
    m_PlaceEmitter->SetVisible(false);
    AddChild(m_PlaceEmitter);
    m_ParticlesReady = true;
}

// The offset is also remembered because Place moves the volume to another container, where it must
// be added to the patch's place by hand.
void CPatch::SetVolumeOffset(const QOR::Vector& offset)
{
    m_VolumeOffset = offset;
    if (m_Volume)
        m_Volume->SetPosition(offset);
}

void CPatch::SetLooks(bool image, bool volume, bool icon, bool shadow)
{
    if (m_Image)
        m_Image->SetVisible(image);
    if (m_Volume)
        m_Volume->SetVisible(volume);
    if (m_Icon)
        m_Icon->SetVisible(icon);
    if (m_Shadow)
        m_Shadow->SetVisible(shadow);
}

// A patch already in the container is left alone rather than added a second time.
void CPatch::AddTo(QOR::CBaseObject* container)
{
    if (container && GetParent() != container)
        container->AddChild(this);
}

// Switches state in a fixed order: record the old state, hide the parts, detach from the parent if
// needed, then let the new state's case show and attach what it wants. Asking for the current
// state is logged and ignored. The instant flag matters to PATCH_SETTLED alone.
void CPatch::SetState(int state, bool instant)
{
    if (state == m_State)
    {
        QOR::LogInfo("new state of patch is the same as the old");
        return;
    }
    CSceneQuiltoraGame* scene = g_LevelScene;
    // Kept beyond this call: the hint code reads it to pick slot or table behaviour, and StopHint
    // returns to it.
    m_PreviousState = m_State;
    m_State = state;
    const int from = m_PreviousState;
    SetLooks(false, false, false, false);

    // Dragged and over tape share the fly container, and queueing or hinting leaves the patch
    // where it is, so these changes skip the detach.
    bool keepParent = (from == PATCH_DRAGGED && state == PATCH_OVER_TAPE) ||
                      (from == PATCH_OVER_TAPE && state == PATCH_DRAGGED) || from == PATCH_QUEUED ||
                      state == PATCH_QUEUED || from == PATCH_HINTED || state == PATCH_HINTED;
    // A hinted patch that is grabbed is the exception: it has to leave its container for the fly
    // container.
    if (from == PATCH_HINTED && state == PATCH_DRAGGED)
        keepParent = false;
    // Back from the tape the patch is shown full size again, with its shadow at once in the flying
    // pose instead of being tweened there.
    if (from == PATCH_OVER_TAPE && state == PATCH_DRAGGED)
    {
        SetScaleF(1.0f, 1.0f, 0.0f);
        if (m_Shadow)
        {
            m_Shadow->SetPosition(m_ShadowFlyOffset);
            QOR::Color c = m_Shadow->GetColor();
            c.a = uint8_t(int(m_ShadowFlyAlpha));
            m_Shadow->SetColor(c);
        }
    }
    if (!keepParent && GetParent())
        GetParent()->RemoveChild(this);

    switch (state)
    {
    case PATCH_SETTLED:
        Place(instant);
        break;
    case PATCH_ON_TABLE:
        SetLooks(true, true, false, true);
        if (m_Image)
            m_Image->SetClickable(true);
        // A patch whose hint ends on the table was already there, so it is neither attached again
        // nor counted as a mistake. A wrong drop does count, unless the scene reports a time
        // throw.
        if (from != PATCH_HINTED && scene)
        {
            AddTo(scene->GetIncorrectContainer());
            if (!scene->IsTimeThrow())
                scene->AddMistake();
        }
        break;
    // The clickable part follows the visible one: the image here, the icon while over the tape.
    case PATCH_DRAGGED:
        SetLooks(true, true, false, true);
        if (m_Image)
            m_Image->SetClickable(true);
        if (m_Icon)
            m_Icon->SetClickable(false);
        if (from != PATCH_OVER_TAPE && scene)
            AddTo(scene->GetFlyContainer());
        break;
    case PATCH_OVER_TAPE:
        SetLooks(false, false, true, false);
        if (m_Icon)
            m_Icon->SetClickable(true);
        if (m_Image)
            m_Image->SetClickable(false);
        if (from != PATCH_DRAGGED && scene)
            AddTo(scene->GetFlyContainer());
        break;
    // In these two states neither image nor icon takes clicks.
    case PATCH_IN_SLOT:
    case PATCH_QUEUED:
        m_DragOffsetX = m_DragOffsetY = 0.0f;
        SetLooks(false, false, true, false);
        if (m_Icon)
            m_Icon->SetClickable(false);
        if (m_Image)
            m_Image->SetClickable(false);
        break;
    // The looks follow where the patch came from: icon in a slot, full image with shadow on the
    // table. The raised layer is put back to 0 by StopHint.
    case PATCH_HINTED:
        SetLayer(1);
        if (scene)
            scene->SetHintedIndex(m_PatchId);
        m_DragOffsetX = m_DragOffsetY = 0.0f;
        if (from == PATCH_IN_SLOT)
        {
            SetLooks(false, false, true, false);
            if (m_Icon)
                m_Icon->SetClickable(false);
        }
        else if (from == PATCH_ON_TABLE)
        {
            SetLooks(true, true, false, true);
            if (m_Image)
                m_Image->SetClickable(true);
        }
        GrowHint();
        StartHintEmitter();
        break;
    default:
        break;
    }
}

// Turns the patch and adapts its shadow offsets by sign flips and zeroing in 45 degree steps, not
// by trigonometry. An offset of (6, 8) becomes (6, -8) at 90 and (-6, -8) at 180. The stored
// offsets are changed in place, so each call builds on the last; angles without a case, 0
// included, leave them as they are.
void CPatch::SetAngle(int degrees)
{
    m_PatchAngle = degrees;
    QOR::Vector& fly = m_ShadowFlyOffset;
    QOR::Vector& table = m_ShadowTableOffset;
    switch (degrees)
    {
    case 45:
        fly.y = table.y = 0.0f;
        break;
    case 90:
        fly.y = -fly.y, table.y = -table.y;
        break;
    case 135:
        fly.x = table.x = 0.0f;
        fly.y = -fly.y, table.y = -table.y;
        break;
    case 180:
        fly.x = -fly.x, table.x = -table.x;
        fly.y = -fly.y, table.y = -table.y;
        break;
    case 225:
        fly.x = -fly.x, table.x = -table.x;
        fly.y = table.y = 0.0f;
        break;
    case 270:
        fly.x = -fly.x, table.x = -table.x;
        break;
    case 315:
        fly.x = table.x = 0.0f;
        break;
    default:
        break;
    }
    if (m_Shadow)
        m_Shadow->SetPosition(m_ShadowFlyOffset);
    // The remainder keeps the sign of its operand, so -90 is lifted to 270, while 450 becomes 90.
    // m_PatchAngle keeps the number as passed, and IsOnPlace compares that raw number with the
    // workspace angle.
    int wrapped = degrees % 360;
    if (wrapped < 0)
        wrapped += 360;
    SetRotation(float(wrapped));
    OnRotationChanged();
    // Has to follow SetRotation, because the box is measured from the image's world transform.
    UpdateHitBox();
}

// Measures the upright box around the turned image: 100 by 60 at 90 degrees gives about 60 by 100.
// Just the extent is stored, so the result does not depend on where the patch stands.
void CPatch::UpdateHitBox()
{
    if (!m_Image)
        return;
    QOR::Matrix matrix;
    matrix.SetTransform(QOR::Transform::GetWorldTransform(m_Image->GetTransform()));
    const QOR::Vector size = m_Image->GetSize();
    const QOR::Vector corners[4] = {QOR::Vector(0, 0), QOR::Vector(size.x, 0), QOR::Vector(0, size.y),
                                    QOR::Vector(size.x, size.y)};
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i)
    {
        const QOR::Vector p = matrix.Apply(corners[i]);
        // The first corner seeds the limits; otherwise the initial zeros would count as a point of
        // the box.
        if (i == 0 || p.x < minX)
            minX = p.x;
        if (i == 0 || p.x > maxX)
            maxX = p.x;
        if (i == 0 || p.y < minY)
            minY = p.y;
        if (i == 0 || p.y > maxY)
            maxY = p.y;
    }
    m_HitBox = QOR::Vector(maxX - minX, maxY - minY, 0.0f);
}

// Tests the patch's offset from the workspace origin against a square around its place, edges
// included. With a place of (100, 50) and an allowed miss of 20, x may run from 80 to 120 and y
// from 30 to 70.
bool CPatch::IsOnPlace()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene)
        return false;
    const QOR::Vector d = GetPosition() - scene->GetWorkspaceOrigin();
    QOR::Vector place = m_Place;
    if (scene->IsTurnedLevel())
    {
        // On a turned level the patch must share the workspace's angle exactly, however close it
        // is.
        if (scene->GetWorkspaceAngle() != m_PatchAngle)
            return false;
        // The place turns with the workspace: (100, 0) on a table turned by 90 is looked for near
        // (0, 100).
        place = Turned(m_Place, scene->GetWorkspaceAngle());
    }
    const float m = float(m_AllowableMiss);
    return place.x - m <= d.x && d.x <= place.x + m && place.y - m <= d.y && d.y <= place.y + m;
}

// Checks whether the patch's outer edge passes the workspace edge on the tape's side, right by
// default and left in left-hand mode. With a workspace centred at 0 and 800 wide, an 80 wide patch
// at x 370 reaches 410, beyond 400, and counts as over the tape.
bool CPatch::IsOverTape()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene || !scene->GetWorkspace())
        return false;
    QOR::CBaseObject* workspace = scene->GetWorkspace();
    const float wx = workspace->GetWorldTransform().position.x;
    const float halfWidth = workspace->GetSize().x / 2.0f;
    const float imageWidth = m_Image ? m_Image->GetSize().x : 0.0f;
    if (!scene->IsLeftHand())
    {
        const float e = GetPosition().x + (scene->IsTurnedLevel() ? m_HitBox.x / 2.0f : imageWidth / 2.0f);
        return float(int(e)) > wx + halfWidth;
    }
    const int e = int(GetPosition().x - imageWidth / 2.0f);
    return wx - halfWidth > float(e);
}

// Settles the patch for good. The instant way puts it straight on its place; the played way counts
// it and slides it there, with OnPlaced finishing the job.
void CPatch::Place(bool instant)
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene)
        return;
    // Taken before the patch changes container, as its offset from the workspace origin; it
    // becomes the position in the correct container.
    QOR::Vector d = GetPosition() - scene->GetWorkspaceOrigin();
    if (!instant && scene->IsTurnedLevel())
    {
        // Undoes the workspace's turn. At 90, phi is 270 and an offset of (0, 100) goes back to
        // (100, 0); at 0, phi is 360 and the turn is skipped.
        const int phi = 360 - scene->GetWorkspaceAngle();
        if (phi % 360 != 0)
            d = Turned(d, phi);
        SetAngle(0);
    }
    if (m_Image)
        m_Image->SetVisible(true);
    if (m_Volume)
    {
        m_Volume->SetVisible(true);
        // With a volume container present, the volume stops being a child of the patch and no
        // longer moves with it. That is why it gets its own position and tween below.
        RemoveChild(m_Volume);
        if (scene->GetVolumeContainer())
            scene->GetVolumeContainer()->AddChild(m_Volume);
        else
            AddChild(m_Volume);
    }
    AddTo(scene->GetCorrectContainer());
    SetPosition(d);
    if (m_Image)
        m_Image->SetClickable(false);

    // The instant way returns before the counters, effects and completion checks, so it changes no
    // score.
    if (instant)
    {
        SetPosition(m_Place);
        if (m_Volume)
            m_Volume->SetPosition(m_Place + m_VolumeOffset);
        SetAngle(0);
        return;
    }

    CLevelResult& result = scene->GetLevelResult();
    ++result.m_Placed;
    ++result.m_CurrentRun;
    // The longest run rises only once the current one passes it: with a best of 4, a run going
    // from 3 to 4 leaves it, and one going from 4 to 5 raises it.
    result.m_LongestRun = std::max(result.m_LongestRun, result.m_CurrentRun);
    if (m_Shadow)
        m_Shadow->SetVisible(true);
    if (m_HintEmitter)
    {
        m_HintEmitter->SetVisible(false);
        m_HintEmitter->Stop();
    }
    if (m_Shadow)
    {
        // The shadow closes in under the patch as it lands; OnPlaced then hides it.
        Tweens().AddMoveTween(m_Shadow, 0.0f, 0.0f, m_GoToPlaceTime, 0.0f, nullptr, QOR::EASE_IN_SINE);
        Tweens().AddAlphaTween(m_Shadow, 200.0f, m_GoToPlaceTime, 0.0f, nullptr, QOR::EASE_IN_SINE);
    }
    Tweens().AddMoveTween(this, m_Place.x, m_Place.y, m_GoToPlaceTime, 0.0f, &CPatch::OnPlaced,
                          QOR::EASE_IN_SINE, this);
    if (m_Volume)
    {
        // Same duration and easing as the patch's own tween, so the volume keeps its offset all
        // the way.
        m_Volume->SetPosition(d + m_VolumeOffset);
        Tweens().AddMoveTween(m_Volume, m_Place.x + m_VolumeOffset.x, m_Place.y + m_VolumeOffset.y,
                              m_GoToPlaceTime, 0.0f, nullptr, QOR::EASE_IN_SINE);
    }
    // Runs while the patch is still sliding, with m_Placed already raised. CheckLevelComplete
    // waits for OnPlaced.
    scene->CheckAllPlaced();
}

// Runs when the slide ends: swaps the shadow for the flash, starts particles and sound, then
// reports to the panel and the scene.
void CPatch::OnPlaced(void* data)
{
    CPatch* patch = static_cast<CPatch*>(data);
    if (patch->m_Shadow)
        patch->m_Shadow->SetVisible(false);
    if (patch->m_Overlay)
        patch->m_Overlay->SetVisible(true);
    if (patch->m_PlaceEmitter)
    {
        patch->m_PlaceEmitter->SetVisible(true);
        patch->m_PlaceEmitter->SetStopped(false);
        patch->m_PlaceEmitter->SetEmissionTime(0.0f);
    }
    if (!patch->m_RightPutSound.empty())
        QOR::PlayGuiSound(patch->m_RightPutSound);
    if (patch->m_Overlay && patch->m_PlaceEffect)
    {
        const PlaceEffect& effect = *patch->m_PlaceEffect;
        Tweens().AddAlphaTween(patch->m_Overlay, 180.0f, effect.showTime, 0.0f, nullptr, effect.showEase);
        // The fade-out carries the callback, so the emitter stops and the overlay hides after the
        // flash rather than at its peak.
        Tweens().AddAlphaTween(patch->m_Overlay, 0.0f, effect.hideTime, 0.3f, &CPatch::OnPlaceEffectDone,
                               effect.hideEase, patch);
    }
    if (CSceneQuiltoraGame* scene = g_LevelScene)
    {
        // The panel counts the patch before the scene checks whether the level is complete.
        if (scene->GetDownPanel())
            scene->GetDownPanel()->AddPlacedPatch();
        scene->CheckLevelComplete();
    }
}

void CPatch::OnPlaceEffectDone(void* data)
{
    CPatch* patch = static_cast<CPatch*>(data);
    if (patch->m_PlaceEmitter)
        patch->m_PlaceEmitter->Stop();
    if (patch->m_Overlay)
        patch->m_Overlay->SetVisible(false);
}

// Ends the shadow's move to the table after a wrong drop. The tween is finished, so its id is
// cleared to keep a later CancelTween from removing it again.
void CPatch::OnReturnDone(void* data)
{
    CPatch* patch = static_cast<CPatch*>(data);
    patch->m_MoveTweenId = -1;
    if (!patch->m_WrongPutSound.empty())
    {
        QOR::PlayGuiSound(patch->m_WrongPutSound);
        QOR::PlayGuiSound("button_disabled_click");
    }
}

void CPatch::PlayTakeSound()
{
    if (!m_TakeSound.empty())
        QOR::PlayGuiSound(m_TakeSound);
}

// Moves the held patch with the pointer and switches between the tape and table forms as the
// pointer crosses over. In any other state it does nothing.
void CPatch::FollowMouse()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene || (m_State != PATCH_DRAGGED && m_State != PATCH_OVER_TAPE))
        return;
    const QOR::Vector mouse = QOR::GetEngineMousePosition();
    QOR::CBaseObject* tapeContainer = scene->GetTapeContainer();
    QOR::CBaseObject* workspace = scene->GetWorkspace();
    const QOR::Vector workspaceSize = workspace ? workspace->GetSize() : QOR::Vector();
    const QOR::Vector tapeSize = tapeContainer ? tapeContainer->GetSize() : QOR::Vector();
    if (m_State == PATCH_OVER_TAPE)
    {
        float x = mouse.x;
        // Keeps the icon within half the joint width of tape and workspace. With widths of 200 and
        // 800 the limit is 500, so a 60 wide icon stops at x 470, or -470 in left-hand mode.
        const float s = (tapeSize.x + workspaceSize.x) / 2.0f;
        const float i = m_Icon ? m_Icon->GetSize().x / 2.0f : 0.0f;
        if (!scene->IsLeftHand() && x + i > s)
            x = s - i;
        if (scene->IsLeftHand() && x - i < -s)
            x = i - s;
        const bool overTape = tapeContainer && tapeContainer->IsContains(mouse);
        const float sceneWidth = scene->GetSize().x;
        const bool towardTable =
            scene->IsLeftHand() ? mouse.x > tapeSize.x - sceneWidth / 2.0f : mouse.x < sceneWidth / 2.0f;
        // Leaving the tape takes both conditions, so a pointer that strays off its outer side does
        // not turn the icon back into a patch.
        if (!overTape && towardTable)
        {
            // The old grab point means nothing after the icon form, so the patch is centred on the
            // pointer from here on.
            m_DragOffsetX = m_DragOffsetY = 0.0f;
            SetState(PATCH_DRAGGED, true);
        }
        SetPosition(QOR::Vector(x, mouse.y, mouse.z));
        return;
    }
    // Adding the offset stored by PickUp keeps the grabbed point under the pointer instead of
    // snapping the centre to it.
    QOR::Vector p(mouse.x + m_DragOffsetX, mouse.y + m_DragOffsetY, mouse.z);
    const QOR::Vector a = scene->GetWorkspaceOrigin() - workspaceSize / 2.0f;
    const QOR::Vector h = m_HitBox / 2.0f;
    // Limits only the side away from the tape, so that the patch can still be carried across to
    // it. With the left edge at -400 and a half width of 40, x stops at -360.
    if (!scene->IsLeftHand())
    {
        if (p.x - h.x < a.x)
            p.x = a.x + h.x;
    }
    else if (p.x + h.x > a.x + workspaceSize.x)
    {
        p.x = a.x + workspaceSize.x - h.x;
    }
    // Top and bottom are both closed. For a box taller than the workspace the top limit wins.
    if (p.y - h.y < a.y)
        p.y = a.y + h.y;
    else if (p.y + h.y > a.y + workspaceSize.y)
        p.y = a.y + workspaceSize.y - h.y;
    SetPosition(QOR::Vector(p.x, p.y, mouse.z));
    // Here the pointer decides, not the patch's edge as in IsOverTape, so a patch may overlap the
    // tape and still keep its full image.
    if (tapeContainer && tapeContainer->IsContains(mouse))
        SetState(PATCH_OVER_TAPE, true);
}

// Starts a drag from the table or from a hint. Hints are ended first, because StopHint changes the
// state and that must happen before the patch becomes dragged.
void CPatch::PickUp()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene)
        return;
    bool hintStopped = false;
    if (m_State == PATCH_ON_TABLE)
    {
        scene->RemoveWrongPatch(m_PatchId);
        if (CPatch* hinted = scene->GetPatch(scene->GetHintedIndex()))
            if (hinted->GetState() == PATCH_HINTED)
            {
                // Another patch loses its hint, so it shrinks back with an animation. The patch
                // being picked up skips that, as the scale tween below takes over.
                hinted->StopHint(false);
                hintStopped = true;
            }
    }
    else if (m_State == PATCH_HINTED)
    {
        // A hinted table patch is still on the wrong-patch list.
        if (m_PreviousState == PATCH_ON_TABLE)
            scene->RemoveWrongPatch(m_PatchId);
        StopHint(true);
        hintStopped = true;
    }
    if (hintStopped)
    {
        scene->SetHintedIndex(-1);
        if (scene->GetTape())
            scene->GetTape()->StopSlotHint();
    }
    const QOR::Vector mouse = QOR::GetEngineMousePosition();
    // With the patch at x 320 and the pointer at 300 this stores 20, which FollowMouse adds back
    // on each move.
    m_DragOffsetX = GetPosition().x - mouse.x;
    m_DragOffsetY = GetPosition().y - mouse.y;
    PlayTakeSound();
    SetState(PATCH_DRAGGED, true);
    scene->SetDraggedIndex(m_PatchId);
    // Stops a shadow still travelling to the table after the last drop, and with it the wrong-put
    // sound waiting in OnReturnDone.
    CancelTween(m_MoveTweenId);
    Tweens().AddScaleTween(this, 1.0f, 1.0f, m_GoToPlaceTime, 0.0f, nullptr, QOR::EASE_IN_SINE);
    if (m_Shadow)
    {
        Tweens().AddMoveTween(m_Shadow, m_ShadowFlyOffset.x, m_ShadowFlyOffset.y, m_GoToPlaceTime, 0.0f,
                              nullptr, QOR::EASE_IN_SINE);
        Tweens().AddAlphaTween(m_Shadow, m_ShadowFlyAlpha, m_GoToPlaceTime, 0.0f, nullptr, QOR::EASE_IN_SINE);
    }
}

// Ends a drag in one of three ways, tested in this order: on its place, back to the tape, or left
// on the table as a wrong put. The place comes first, so a patch that belongs near the tape's edge
// still settles.
void CPatch::Drop()
{
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene)
        return;
    if (m_State == PATCH_DRAGGED)
    {
        if (IsOnPlace())
        {
            scene->OnTutorialGoal(1);
            scene->OnTutorialGoal(3);
            SetState(PATCH_SETTLED, false);
            scene->SetDraggedIndex(-1);
        }
        else if (IsOverTape())
        {
            if (scene->GetTape())
                scene->GetTape()->ReturnPatch();
        }
        else
        {
            // SetState counts the mistake; the push below puts the patch on the wrong list, from
            // which PickUp removes it again.
            SetState(PATCH_ON_TABLE, false);
            scene->SetDraggedIndex(-1);
            scene->PushWrongPatch(m_PatchId);
            Tweens().AddScaleTween(this, 0.95f, 0.95f, m_GoToPlaceTime, 0.0f, nullptr, QOR::EASE_IN_SINE);
            if (m_Shadow)
            {
                CancelTween(m_MoveTweenId);
                // This id is kept so that PickUp can cancel the move together with its callback.
                m_MoveTweenId = Tweens().AddMoveTween(m_Shadow, m_ShadowTableOffset.x, m_ShadowTableOffset.y,
                                                      m_GoToPlaceTime, 0.0f, &CPatch::OnReturnDone,
                                                      QOR::EASE_IN_SINE, this);
                Tweens().AddAlphaTween(m_Shadow, m_ShadowTableAlpha, m_GoToPlaceTime, 0.0f, nullptr,
                                       QOR::EASE_IN_SINE);
            }
        }
    }
    else if (m_State == PATCH_OVER_TAPE && scene->GetDraggedIndex() != -1)
    {
        if (scene->GetTape())
            scene->GetTape()->ReturnPatch();
    }
}

void CPatch::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    (void)sender;
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (!scene)
        return;
    switch (event.type)
    {
    case QOR::EVENT_MOUSE_DOWN:
        // Only play picks patches up; a drop already under way finishes below.
        if (scene->GetState() == SCENE_PLAYING && (m_State == PATCH_ON_TABLE || m_State == PATCH_HINTED) &&
            scene->GetDraggedIndex() == -1)
            PickUp();
        break;
    case QOR::EVENT_CLICK:
        // Not tied to SCENE_PLAYING, unlike the pick-up, so a patch already in hand can still be
        // put down when play has stopped.
        if (m_State == PATCH_DRAGGED || m_State == PATCH_OVER_TAPE)
            Drop();
        break;
    case QOR::EVENT_CHILD_MOUSE_MOVE:
        if ((m_State == PATCH_DRAGGED || m_State == PATCH_OVER_TAPE) && scene->GetState() != SCENE_SETTLED)
            FollowMouse();
        break;
    default:
        break;
    }
}

int CPatch::OnMouseMove()
{
    // The base class goes first, and a result above WALK_INACTIVE ends the matter here.
    const int result = QOR::CBaseObject::OnMouseMove();
    if (result > QOR::WALK_INACTIVE)
        return result;
    CSceneQuiltoraGame* scene = g_LevelScene;
    if (scene && scene->GetState() != SCENE_SETTLED &&
        (m_State == PATCH_DRAGGED || m_State == PATCH_OVER_TAPE))
        FollowMouse();
    // Reported as not handled even after following the pointer, so the move is not claimed by the
    // patch.
    return QOR::WALK_NOT_HANDLED;
}

int CPatch::OnMouseDown(int button)
{
    const int result = QOR::CBaseObject::OnMouseDown(button);
    return result > QOR::WALK_INACTIVE ? result : QOR::WALK_NOT_HANDLED;
}

int CPatch::OnMouseUp(int button)
{
    const int result = QOR::CBaseObject::OnMouseUp(button);
    if (result > QOR::WALK_INACTIVE)
        return result;
    // A release that nothing in the base call took still ends the drag.
    if (m_State == PATCH_DRAGGED || m_State == PATCH_OVER_TAPE)
    {
        Drop();
        return QOR::WALK_HIT;
    }
    return QOR::WALK_NOT_HANDLED;
}

int CPatch::Update()
{
    return QOR::CBaseObject::Update();
}

void CPatch::RemoveHintTweens()
{
    for (int& id : m_HintTweenIds)
        CancelTween(id);
}

// First half of the hint pulse. OnHintGrown starts the shrinking, and OnHintShrunk starts this
// again while the patch remains hinted. Id 0 holds the scale tween that carries the callback, ids
// 1 and 2 the shadow's move and alpha.
void CPatch::GrowHint()
{
    RemoveHintTweens();
    // In a slot just the icon shows, so there is no shadow to animate and the tape sizes and times
    // apply.
    if (m_PreviousState == PATCH_IN_SLOT)
    {
        m_HintTweenIds[0] = Tweens().AddScaleTween(this, m_HintSizeOnTape, m_HintSizeOnTape, m_HintTapeUpTime,
                                                   0.0f, &CPatch::OnHintGrown, QOR::EASE_LINEAR, this);
        return;
    }
    m_HintTweenIds[0] = Tweens().AddScaleTween(this, m_HintSizeOnTable, m_HintSizeOnTable, m_HintTableUpTime,
                                               0.0f, &CPatch::OnHintGrown, QOR::EASE_LINEAR, this);
    if (m_Shadow)
    {
        m_HintTweenIds[1] = Tweens().AddMoveTween(m_Shadow, m_ShadowFlyOffset.x, m_ShadowFlyOffset.y,
                                                  m_HintTableUpTime, 0.0f, nullptr, QOR::EASE_LINEAR);
        m_HintTweenIds[2] = Tweens().AddAlphaTween(m_Shadow, m_ShadowFlyAlpha, m_HintTableUpTime);
    }
}

void CPatch::ShrinkHint(bool repeat)
{
    RemoveHintTweens();
    // A repeating shrink leads back to GrowHint; a final one only clears the ids.
    QOR::TweenCallback done = repeat ? &CPatch::OnHintShrunk : &CPatch::OnHintStopped;
    if (m_PreviousState == PATCH_IN_SLOT)
    {
        m_HintTweenIds[0] =
            Tweens().AddScaleTween(this, 1.0f, 1.0f, m_HintTapeDownTime, 0.0f, done, QOR::EASE_LINEAR, this);
        return;
    }
    m_HintTweenIds[0] =
        Tweens().AddScaleTween(this, 1.0f, 1.0f, m_HintTableDownTime, 0.0f, done, QOR::EASE_LINEAR, this);
    if (m_Shadow)
    {
        m_HintTweenIds[1] = Tweens().AddMoveTween(m_Shadow, m_ShadowTableOffset.x, m_ShadowTableOffset.y,
                                                  m_HintTableDownTime, 0.0f, nullptr, QOR::EASE_LINEAR);
        m_HintTweenIds[2] = Tweens().AddAlphaTween(m_Shadow, m_ShadowTableAlpha, m_HintTableDownTime);
    }
}

void CPatch::OnHintGrown(void* data)
{
    CPatch* patch = static_cast<CPatch*>(data);
    // The finished tween's id is cleared first, since ShrinkHint begins by cancelling whatever ids
    // are still held.
    patch->m_HintTweenIds[0] = -1;
    patch->ShrinkHint(true);
}

void CPatch::OnHintShrunk(void* data)
{
    CPatch* patch = static_cast<CPatch*>(data);
    patch->m_HintTweenIds[0] = -1;
    // The state may have changed while the patch shrank, in which case the pulse ends here.
    if (patch->m_State == PATCH_HINTED)
        patch->GrowHint();
}

void CPatch::OnHintStopped(void* data)
{
    static_cast<CPatch*>(data)->RemoveHintTweens();
}

void CPatch::StartHintEmitter()
{
    if (!m_ParticlesReady || !m_HintEmitter)
    {
        QOR::LogInfo("You try start hint, but emiter is not initialised !");
        return;
    }
    m_HintEmitter->SetVisible(true);
    m_HintEmitter->SetStopped(false);
    m_HintEmitter->SetEmissionTime(0.0f);
}

// Ends the hint and returns the patch to the state it had before. Pass true to skip the shrinking
// when the caller scales the patch itself.
void CPatch::StopHint(bool flag)
{
    if (m_State != PATCH_HINTED)
        return;
    SetLayer(0);
    if (m_HintEmitter)
        m_HintEmitter->Stop();
    if (m_HintTweenIds[0] != -1)
        RemoveHintTweens();
    // Must come before SetState, which overwrites m_PreviousState with PATCH_HINTED; ShrinkHint
    // still needs to know whether the patch was in a slot or on the table.
    if (!flag)
        ShrinkHint(false);
    SetState(m_PreviousState, true);
}

void CPatch::UpdateEmitters()
{
    // The previous state counts too, so the emitter is still updated in the state that directly
    // follows a hint.
    if (m_HintEmitter && (m_State == PATCH_HINTED || m_PreviousState == PATCH_HINTED))
        m_HintEmitter->Update();
    if (m_PlaceEmitter && m_State == PATCH_SETTLED && m_ParticlesReady)
        m_PlaceEmitter->Update();
}
} // namespace quiltoras

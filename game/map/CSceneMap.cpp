/*
 * Builds the scrolling level map from a layout file, the config and the player's progress, then
 * turns mouse input into strip movement and clicks into scene changes. Init must look up the
 * layout and read the settings before it places markers, since that step uses the bound pointers
 * and the level count. Press, move and release drag the strip and leave a velocity, which Update
 * slows down, applies and keeps within the strip's limits. m_Busy holds back clicks, presses and
 * gliding during fades and clearings, and m_ChosenLevel keeps the chosen level until the fade's
 * callback hands it over.
 */
#include "map/CSceneMap.h"

#include "QOR/core/Log.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CAnimatedObject.h"
#include "QOR/gui/CWindowObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/resource/CXMLResource.h"
#include "map/CMapLevelImage.h"
#include "map/CMapLevelMarker.h"
#include "map/CMapMoveArrow.h"
#include "quiltoras/GameMusic.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace game
{
namespace
{
const char* const kLayoutPath = "xml/screens/map/map.xml";
const char* const kBalancePath = "xml/quiltora_levels/balance.xml";
const char* const kMarkerFrames = "images/quiltora/buttons/level/anim.png";
const char* const kLevelPrefix = "level_";
// Length of "level_": the digits of a marker's name begin at this index, so the two constants
// change together.
const std::size_t kLevelPrefixLength = 6;

// Layout object names.
const char* const kStrip = "map";
const char* const kLevelImageContainer = "level_image_container";
const char* const kButtons = "container_level_buttons";
const char* const kLabels = "container_label";
const char* const kPath = "path_container";
const char* const kTitleButton = "title_btn";
const char* const kPlayButton = "play_btn";
const char* const kLeftArrow = "left_arrow";
const char* const kRightArrow = "right_arrow";
const char* const kDark = "dark";

const int kMarkerFrameCount = 20;
const float kMarkerFrameTime = 0.05f;
const float kMarkerScale = 0.75f;
// A release this far (in pixels) from its press was a drag, not a click.
const float kClickTravel = 5.0f;
const int kCheatKey = 83; // 'S'

QOR::CBaseObject* Required(QOR::CBaseObject* parent, const char* name)
{
    QOR::CBaseObject* found = parent ? parent->GetChild(name) : nullptr;
    if (!found)
        QOR::LogInfo("Map layout has no object! %s", name);
    return found;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix compares unequal, so short names need no test of their own.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Replaces the whole colour, not just the alpha: a tint on the object becomes white.
void SetAlphaWhite(QOR::CBaseObject* object, int alpha)
{
    if (object)
        object->SetColor(QOR::Color(uint8_t(alpha), 255, 255, 255));
}
} // namespace

CSceneMap::CSceneMap(const std::string& name) : CBaseScene(name) {}

CSceneMap::~CSceneMap() = default;

void CSceneMap::Init()
{
    // The lists and pointers cleared below refer to children dropped here. The layout pointers are
    // renewed by LookUpLayout.
    RemoveAllChilds();
    m_LevelButtons.clear();
    m_Markers.clear();
    m_Destructions.clear();
    m_PendingDestructions.clear();
    m_DestructionVideos.clear();
    m_CurrentButton = nullptr;
    m_AnimatedMarker = nullptr;
    m_LevelImage = nullptr;

    QOR::CSoundManager& sounds = g_Engine->m_SoundManager;
    if (sounds.GetSound("title_track") && sounds.IsPlaying("title_track"))
        sounds.Stop("title_track");
    // 0 means that no game track is playing; a track already running carries on into the map.
    m_MusicTrack = quiltoras::GetPlayingGameMusic();
    if (m_MusicTrack == 0)
        m_MusicTrack = quiltoras::PlayRandomGameMusic(0);

    LoadFromFile(kLayoutPath);
    LookUpLayout();
    // Must come before MapProgress::Current and SetUpMarkers, which take the level count read
    // here.
    ReadSettings();
    m_Busy = false;
    m_Dragging = false;
    m_Moved = false;
    m_AutoMove = false;
    m_Velocity = 0.0f;

    MapProgress progress = MapProgress::Current(m_LevelsCount);

    if (m_LevelImageContainer)
    {
        m_LevelImage = new CMapLevelImage("MapLevelImage");
        m_LevelImage->SetVisible(false);
        m_LevelImageContainer->AddChild(m_LevelImage);
    }

    if (m_Buttons)
    {
        m_AnimatedMarker = new QOR::CAnimatedObject("animated_object");
        m_AnimatedMarker->SetupFrames(kMarkerFrameTime, kMarkerFrameCount, QOR::ANIM_FORWARD_LOOP, 1,
                                      kMarkerFrames);
        m_AnimatedMarker->SetAnchor(QOR::HS_UL);
        m_AnimatedMarker->SetScaleF(kMarkerScale, kMarkerScale, 1.0f);
        m_Buttons->AddChild(m_AnimatedMarker);
    }

    // Both are kept in members because the clearings and the return scroll need them after this
    // progress object is gone.
    m_FirstOpenLevel = progress.GetFirstOpenLevel();
    m_AllLevelsComplete = progress.IsAllLevelsComplete();
    SetUpMarkers(progress, m_FirstOpenLevel);
    ReadLevelPictures();

    // Only the alpha is replaced, so the cover keeps its layout colour. It starts opaque and hides
    // the placing of the strip until the tween at the end of Init reveals the map.
    if (m_Dark)
    {
        QOR::Color color = m_Dark->GetOwnColor();
        color.a = 255;
        m_Dark->SetColor(color);
        m_Dark->SetVisible(true);
    }

    // LoadDestructions needs the bound strip, and StartDestructions needs the list it fills. The
    // second call also places the strip, at the first open level or at the first clearing to play.
    LoadDestructions();
    StartDestructions();

    if (m_Dark)
        g_Engine->m_TweenManager.AddAlphaTween(m_Dark, 0.0f, m_DarkTime);
}

void CSceneMap::LookUpLayout()
{
    // The next three containers are searched for inside the strip, so a missing strip leaves them
    // null as well and each is reported.
    m_Strip = Required(this, kStrip);
    m_LevelImageContainer = Required(this, kLevelImageContainer);
    m_Buttons = Required(m_Strip, kButtons);
    m_Labels = Required(m_Strip, kLabels);
    m_Path = Required(m_Strip, kPath);
    m_TitleButton = Required(this, kTitleButton);
    m_PlayButton = Required(this, kPlayButton);
    // An object of another type gives null here, and the arrow is then skipped like a missing one.
    m_LeftArrow = dynamic_cast<CMapMoveArrow*>(Required(this, kLeftArrow));
    m_RightArrow = dynamic_cast<CMapMoveArrow*>(Required(this, kRightArrow));
    m_Dark = Required(this, kDark);
}

void CSceneMap::ReadSettings()
{
    const QOR::CConfig& config = g_Engine->m_Config;
    config.GetFloat(m_MapWidth, "map_width");
    config.GetFloat(m_MapHeight, "map_height");
    config.GetInt(m_Deceleration, "map_inertia_multiplier_deceleration");
    config.GetInt(m_LevelsCount, "levels_count");
    config.GetFloat(m_DarkTime, "dark_show_and_hide_speed");
    config.GetFloat(m_ImageButtonOffset, "map_small_image_btn_offset");
    config.GetFloat(m_ImageBorderOffset, "map_small_image_border_offset");
    config.GetBool(m_Cheats, "cheats");
    config.GetFloat(m_EdgeWidth, "map_move_with_mouse_offset");
    config.GetFloat(m_EdgeSpeed, "map_move_with_mouse_inertion");
    config.GetFloat(m_MarkerOffsetX, "map_marker_offset_x");
    config.GetFloat(m_MarkerOffsetY, "map_marker_offset_y");
}

// Fills both lists by level number, then adds the stars. With 30 levels and level 4 the first open
// one, buttons 5 to 30 are disabled, button 4 gives way to the animation, and levels 1 to 4 can
// carry stars.
void CSceneMap::SetUpMarkers(const MapProgress& progress, int firstOpen)
{
    // A negative count is taken as 0, so both lists still get their entry 0.
    const int count = m_LevelsCount > 0 ? m_LevelsCount : 0;
    m_Markers.assign(std::size_t(count) + 1, nullptr);
    m_LevelButtons.assign(std::size_t(count) + 1, nullptr);
    for (int level = 1; level <= count; ++level)
    {
        CMapLevelMarker* marker = FindMarker(level);
        if (!marker)
            continue;
        m_Markers[std::size_t(level)] = marker;
        marker->SetLayer(1);
        // Shifted first, because the label is arranged next and the animated marker copies this
        // position further down.
        marker->SetPosition(marker->GetPosition() + QOR::Vector(m_MarkerOffsetX, m_MarkerOffsetY, 0.0f));
        QOR::CBaseObject* button = marker->GetButton();
        m_LevelButtons[std::size_t(level)] = button;
        if (level == 1)
            m_LevelButtons[0] = button;
        marker->Arrange(m_Labels);
        if (!button)
            continue;
        if (level > firstOpen)
            button->SetDisabled(true);
        if (level == firstOpen)
        {
            m_CurrentButton = button;
            if (m_AnimatedMarker)
            {
                m_AnimatedMarker->SetPosition(marker->GetPosition());
                m_AnimatedMarker->SetLayer(0);
                m_AnimatedMarker->Play();
            }
            // Alpha 0 lets the animation take the button's place to the eye, while the button is
            // neither disabled nor made invisible.
            SetAlphaWhite(button, 0);
        }
    }
    // A second pass, so that star sprites are added after every number label has been arranged in
    // the same container.
    for (int level = 1; level <= firstOpen && level <= count; ++level)
    {
        const int stars = progress.GetStars(level);
        if (stars > 0 && m_Markers[std::size_t(level)])
            m_Markers[std::size_t(level)]->ShowStars(stars, m_Labels, g_Engine->m_Config);
    }
}

CMapLevelMarker* CSceneMap::FindMarker(int level)
{
    if (!m_Buttons)
        return nullptr;
    const std::string name = kLevelPrefix + std::to_string(level);
    CMapLevelMarker* marker = dynamic_cast<CMapLevelMarker*>(m_Buttons->GetChild(name));
    if (!marker)
        QOR::LogInfo("Map layout has no marker! %s", name.c_str());
    return marker;
}

// Maps a level number to the id of its picture. Levels the list leaves out keep 0, and a later
// entry for the same level replaces an earlier one.
void CSceneMap::ReadLevelPictures()
{
    const int count = m_LevelsCount > 0 ? m_LevelsCount : 0;
    m_LevelPictures.assign(std::size_t(count) + 1, 0);
    const std::string path = g_Engine->m_ResourceMap.GetRealPath(kBalancePath);
    QOR::IResource* resource = g_Engine->m_ResourceManager.GetResource(path);
    QOR::CXMLResource* xml = dynamic_cast<QOR::CXMLResource*>(resource);
    if (xml)
    {
        pugi::xml_node root = xml->GetDocument().first_child();
        for (pugi::xml_node level = root.child("level"); level; level = level.next_sibling("level"))
        {
            // A missing or non-numeric attribute reads as 0 and lands in entry 0, which
            // UpdateLevelImage does not look at.
            const long number = std::strtol(level.attribute("level_in_game").value(), nullptr, 10);
            const long id = std::strtol(level.attribute("id").value(), nullptr, 10);
            if (number < 0 || number > count)
            {
                QOR::LogInfo("Level list names a level the map does not have! %ld", number);
                continue;
            }
            m_LevelPictures[std::size_t(number)] = int(id);
        }
    }
    // Released even when the resource is not XML. Only plain numbers were copied out, so nothing
    // refers to the document afterwards.
    if (resource)
        resource->Release();
}

float CSceneMap::StripX() const
{
    return m_Strip ? m_Strip->GetPosition().x : 0.0f;
}

void CSceneMap::SetStripX(float x)
{
    if (!m_Strip)
        return;
    QOR::Vector position = m_Strip->GetPosition();
    position.x = x;
    m_Strip->SetPosition(position);
}

// The strip's x runs from this value up to 0: a strip 3000 wide on a map 1000 wide gives -2000.
// Without a strip the result is the positive map width, and the right arrow stays hidden.
float CSceneMap::GetLowestStripX() const
{
    const float width = m_Strip ? m_Strip->GetSize().x : 0.0f;
    return -(width - m_MapWidth);
}

void CSceneMap::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    // Once a fade has set m_Busy, a second click is dropped, so one scene change cannot start
    // another.
    if (event.type != QOR::EVENT_CLICK || m_Busy || !sender)
        return;
    const std::string& name = sender->GetName();
    if (name == kTitleButton)
    {
        FadeOutAndThen(&CSceneMap::OnTitle);
        return;
    }
    if (name == kPlayButton)
    {
        // Play asks the progress as it is now rather than using the m_FirstOpenLevel stored by
        // Init.
        m_ChosenLevel = MapProgress::Current(m_LevelsCount).GetFirstOpenLevel();
        FadeOutAndThen(&CSceneMap::OnPlay);
        return;
    }
    // m_Moved is true only while OnMouseUp passes on the release of a drag, so a marker click
    // raised by that release starts nothing. The title and play buttons, tested above, are not
    // held back by it.
    if (m_Moved || !StartsWith(name, kLevelPrefix))
        return;
    // "level_12" gives 12. Text without digits gives 0, which the range test turns away.
    const int level = std::atoi(name.c_str() + kLevelPrefixLength);
    if (level < 1 || level > m_LevelsCount)
        return;
    m_ChosenLevel = level;
    FadeOutAndThen(&CSceneMap::OnPlay);
}

// Locks the map, darkens it and calls then with this scene when the tween ends. Without a dark
// cover the call happens at once, before this method returns.
void CSceneMap::FadeOutAndThen(void (*then)(void*))
{
    m_Busy = true;
    if (m_Dark)
        g_Engine->m_TweenManager.AddAlphaTween(m_Dark, 255.0f, m_DarkTime, 0.0f, then, QOR::EASE_LINEAR,
                                               this);
    else
        then(this);
}

void CSceneMap::OnPlay(void* scene)
{
    CSceneMap* map = static_cast<CSceneMap*>(scene);
    QOR::CSceneManager& scenes = g_Engine->m_SceneManager;
    // The game scene is shown before the event is sent, so that GetScene can find it.
    scenes.CloseScene("scene_map");
    scenes.ShowScene("scene_quiltora_game");
    // The map is only marked closed here, so the level it points to lives
    // through the call; the level scene reads it during the call.
    if (QOR::CBaseObject* game = scenes.GetScene("scene_quiltora_game"))
        game->DispatchEvent(QOR::Event("load_level", reinterpret_cast<intptr_t>(&map->m_ChosenLevel)), map);
}

void CSceneMap::OnTitle(void* scene)
{
    (void)scene;
    // This way out stops the game music; OnPlay does not touch the track.
    quiltoras::StopGameMusic();
    QOR::CSceneManager& scenes = g_Engine->m_SceneManager;
    scenes.CloseScene("scene_map");
    scenes.ShowScene("scene_title");
}

// Looks at direct children only, which is where ShowFinalWindow adds its box. Dead, invisible or
// hidden windows no longer hold the mouse.
bool CSceneMap::IsModalWindowOpen() const
{
    for (QOR::CBaseObject* child : GetChildren())
        if (auto* window = dynamic_cast<QOR::CWindowObject*>(child))
            if (window->IsModal() && window->IsVisible() && !window->IsDead() &&
                window->GetState() != QOR::CWindowObject::STATE_HIDDEN)
                return true;
    return false;
}

int CSceneMap::OnMouseDown(int button)
{
    if (m_Busy)
        return QOR::WALK_NOT_HANDLED;
    if (IsModalWindowOpen())
    {
        m_Dragging = false;
        const int result = CBaseScene::OnMouseDown(button);
        return result <= QOR::WALK_INACTIVE ? QOR::WALK_NOT_HANDLED : result;
    }
    // Each press starts as a drag, even on a button; OnMouseUp decides by the distance travelled
    // whether it was one. The press also stops a running glide.
    m_Dragging = true;
    m_Velocity = 0.0f;
    m_DragStartMouse = QOR::GetEngineMousePosition();
    m_DragStartStrip = m_Strip ? m_Strip->GetPosition() : QOR::Vector();
    m_DragStartTime = QOR::GetEngineTotalTime();
    const int result = CBaseScene::OnMouseDown(button);
    // Every result up to WALK_INACTIVE is reported as not handled, and OnMouseUp does the same.
    return result <= QOR::WALK_INACTIVE ? QOR::WALK_NOT_HANDLED : result;
}

int CSceneMap::OnMouseMove()
{
    // A box can open in the middle of a drag. The drag ends here, and its release then leaves no
    // glide.
    if (m_Dragging && IsModalWindowOpen())
        m_Dragging = false;
    if (!m_Dragging)
        return CBaseScene::OnMouseMove();
    if (m_Strip)
    {
        // Measured from the press, not from the last move, so clamping adds no drift. Pressed at
        // 300 with the strip at -500, a pointer at 250 puts the strip at -550.
        float x = m_DragStartStrip.x + (QOR::GetEngineMousePosition().x - m_DragStartMouse.x);
        if (x > 0.0f)
            x = 0.0f;
        if (x < GetLowestStripX())
            x = GetLowestStripX();
        m_Strip->SetPosition(QOR::Vector(x, m_DragStartStrip.y, m_DragStartStrip.z));
        UpdateStripVisibility();
    }
    return QOR::WALK_HANDLED;
}

int CSceneMap::OnMouseUp(int button)
{
    if (m_Dragging)
    {
        const float dx = QOR::GetEngineMousePosition().x - m_DragStartMouse.x;
        m_Dragging = false;
        if (std::fabs(dx) > kClickTravel)
        {
            m_Moved = true;
            // Press and release can fall in one turn of the clock: no time, no glide.
            const double elapsed = QOR::GetEngineTotalTime() - m_DragStartTime;
            // The glide gets 0.15 of the drag's average speed: -200 pixels in 0.1 s give -2000 * 3
            // * 0.05 = -300.
            m_Velocity = elapsed > 0.0 ? float(double(dx) / elapsed * 3.0) * 0.05f : 0.0f;
        }
    }
    const int result = CBaseScene::OnMouseUp(button);
    // Cleared only after the base class has passed the release on, since DispatchEvent reads the
    // flag during that call.
    m_Moved = false;
    return result <= QOR::WALK_INACTIVE ? QOR::WALK_NOT_HANDLED : result;
}

int CSceneMap::OnKeyUp(int key)
{
    CBaseScene::OnKeyUp(key);
    if (m_Cheats && key == kCheatKey)
        EnableAllLevelsCheat();
    return QOR::WALK_NOT_HANDLED;
}

int CSceneMap::Update()
{
    // Comes before the early returns, so a finished track is followed by another even during fades
    // and clearings.
    if (!quiltoras::IsGameMusicPlaying(m_MusicTrack))
        m_MusicTrack = quiltoras::PlayRandomGameMusic(m_MusicTrack);

    const int result = CBaseScene::Update();
    if (result > QOR::WALK_INACTIVE)
        return result;
    // A busy map neither glides nor scrolls at its edges. While an action queue moves the strip,
    // m_AutoMove keeps the culling going, as the move itself does not do it.
    if (m_Busy)
    {
        if (m_AutoMove)
            UpdateStripVisibility();
        return QOR::WALK_NOT_HANDLED;
    }

    // The speed drops towards 0 and stops there instead of changing sign. At 400 with a
    // deceleration of 1800 and a step of 0.1 s, a frame takes off 180 and moves the strip by 220 *
    // 0.1 = 22.
    if (m_Velocity != 0.0f && m_Strip)
    {
        const float dt = float(QOR::GetEngineTimeStep());
        const float slowdown = float(m_Deceleration) * dt;
        if (m_Velocity > 0.0f)
        {
            m_Velocity -= slowdown;
            if (m_Velocity <= 0.0f)
                m_Velocity = 0.0f;
        }
        else
        {
            m_Velocity += slowdown;
            if (m_Velocity >= 0.0f)
                m_Velocity = 0.0f;
        }
        float x = StripX() + m_Velocity * dt;
        if (x > 0.0f)
        {
            x = 0.0f;
            m_Velocity = 0.0f;
        }
        if (x < GetLowestStripX())
        {
            x = GetLowestStripX();
            m_Velocity = 0.0f;
        }
        SetStripX(x);
        if (m_Velocity != 0.0f)
            UpdateStripVisibility();
    }

    // Runs after the glide, so a speed set at an edge moves the strip from the next frame on.
    UpdateEdgeScrolling();
    UpdateLevelImage();
    return QOR::WALK_NOT_HANDLED;
}

void CSceneMap::UpdateEdgeScrolling()
{
    // Mouse x counts from the middle of the screen. With a map 1000 wide and an edge of 60,
    // scrolling starts at -440 on the left and 440 on the right.
    const QOR::Vector mouse = QOR::GetEngineMousePosition();
    const float half = m_MapWidth * 0.5f;
    // A pointer that left the window, or rests on a modal box, scrolls nothing.
    const bool pointing = (!g_Engine || g_Engine->m_MouseInWindow) && !IsModalWindowOpen();
    if (!m_Dragging)
    {
        const bool left =
            pointing && mouse.x <= m_EdgeWidth - half && !(m_TitleButton && m_TitleButton->IsContains(mouse));
        // Set anew each frame the pointer stays at the edge; when it leaves, the slowdown in
        // Update lets the speed run out.
        if (left)
            m_Velocity = m_EdgeSpeed;
        if (m_LeftArrow)
            left ? m_LeftArrow->ShowOver() : m_LeftArrow->ShowNormal();

        const bool right =
            pointing && mouse.x >= half - m_EdgeWidth && !(m_PlayButton && m_PlayButton->IsContains(mouse));
        if (right)
            m_Velocity = -m_EdgeSpeed;
        if (m_RightArrow)
            right ? m_RightArrow->ShowOver() : m_RightArrow->ShowNormal();
    }
    // Each arrow shows only while the strip can still move its way, during drags too.
    const float x = StripX();
    if (m_LeftArrow)
        m_LeftArrow->SetVisible(x < 0.0f);
    if (m_RightArrow)
        m_RightArrow->SetVisible(x > GetLowestStripX());
}

void CSceneMap::UpdateStripVisibility()
{
    if (!m_Strip)
        return;
    // The window shows the strip from |x| over the layout width, and a wide
    // screen shows as much again on both sides.
    float visible = m_MapWidth;
    if (g_Engine && g_Engine->m_DisplayMetrics.GetVisibleArea().x > visible)
        visible = g_Engine->m_DisplayMetrics.GetVisibleArea().x;
    // Range on screen in strip coordinates. With the strip at -500, a map 1000 wide and 1400
    // visible, from is 500 - 200 = 300 and to is 1700.
    const float scrolled = std::fabs(StripX());
    const float from = scrolled + (m_MapWidth - visible) * 0.5f;
    const float to = from + visible;
    // The caller passes the left edge, because children of the strip are placed by their left edge
    // and items of a container by their middle. Objects that just touch the range stay visible.
    auto cull = [from, to](QOR::CBaseObject* object, float left)
    {
        const float right = left + object->GetSize().x;
        object->SetVisible(!(from > right || left > to));
    };
    for (QOR::CBaseObject* child : m_Strip->GetChildren())
    {
        const std::string& name = child->GetName();
        // Culling could show a clearing's video before its step, or again after OnHideObject.
        if (StartsWith(name, "video") || m_DestructionVideos.count(child))
            continue;
        // Only the items are culled. The container keeps its own visibility, so the labels and
        // buttons hidden by HideControls stay hidden while the strip moves.
        if (StartsWith(name, "container"))
        {
            for (QOR::CBaseObject* item : child->GetChildren())
                cull(item, item->GetPosition().x - item->GetSize().x * 0.5f);
            continue;
        }
        cull(child, child->GetPosition().x);
    }
}

void CSceneMap::UpdateLevelImage()
{
    if (!m_LevelImage)
        return;
    const QOR::Vector mouse = QOR::GetEngineMousePosition();
    for (std::size_t level = 1; level < m_LevelButtons.size(); ++level)
    {
        QOR::CBaseObject* button = m_LevelButtons[level];
        if (!button || button->IsDisabled() || !button->IsContains(mouse))
            continue;
        // The picture is set only when the id differs, not in each frame the pointer rests on the
        // button.
        const int id = level < m_LevelPictures.size() ? m_LevelPictures[level] : 0;
        if (m_LevelImage->GetLevelPicture() != id)
            m_LevelImage->SetLevelPicture(id);
        PlaceLevelImage(button);
        m_LevelImage->SetVisible(true);
        return;
    }
    m_LevelImage->ForgetLevelPicture();
    m_LevelImage->SetVisible(false);
}

void CSceneMap::PlaceLevelImage(QOR::CBaseObject* button)
{
    const float w = m_MapWidth, h = m_MapHeight;
    const float border = m_ImageBorderOffset, gap = m_ImageButtonOffset;
    const float hw = m_LevelImage->GetSize().x * 0.5f, hh = m_LevelImage->GetSize().y * 0.5f;
    // World position, since the button's own position does not include the strip's scrolling.
    const QOR::Vector at = QOR::Transform::GetWorldTransform(button->GetTransform()).position;
    const float bh = button->GetSize().y * 0.5f;

    // Centred on the button, then pushed inside the border. With w 1000, hw 100 and border 8, a
    // button at 450 would reach 558, past 500, so x becomes 500 - 100 - 8 = 392.
    float x = at.x;
    if (at.x - hw - border < -w / 2)
        x = hw - w / 2 + border;
    else if (at.x + hw + border > w / 2)
        x = w / 2 - hw - border;
    // Goes to the side of smaller y unless it would cross that screen edge. With h 600, bh 30, gap
    // 10 and hh 80, a button at -250 gives -370, so the picture moves to the other side, at -130.
    float y = at.y - (bh + gap + hh);
    if (y - border - hh < -h / 2)
        y = at.y + bh + gap + hh;
    m_LevelImage->SetPosition(QOR::Vector(x, y, 0.0f));
}

// Level 1, or a level without a marker, gives the start of the strip. A marker at 1700 on a map
// 1000 wide gives -(1700 - 500) = -1200, which is then limited.
float CSceneMap::LevelPageX(int level)
{
    float x = 0.0f;
    CMapLevelMarker* marker =
        level >= 0 && std::size_t(level) < m_Markers.size() ? m_Markers[level] : nullptr;
    if (level > 1 && marker)
        x = -(marker->GetPosition().x - m_MapWidth * 0.5f);
    // The upper limit is tested last, so a strip narrower than the map, whose lowest x is
    // positive, still ends at 0.
    if (x < GetLowestStripX())
        x = GetLowestStripX();
    if (x > 0.0f)
        x = 0.0f;
    return x;
}

void CSceneMap::JumpToLevel(int level)
{
    SetStripX(LevelPageX(level));
    UpdateStripVisibility();
}

// Opens the buttons of this scene only; the stored progress is not changed.
void CSceneMap::EnableAllLevelsCheat()
{
    // The old current button must be shown again before m_CurrentButton moves on to the last
    // level.
    SetAlphaWhite(m_CurrentButton, 255);
    for (std::size_t level = 1; level < m_LevelButtons.size(); ++level)
        if (m_LevelButtons[level])
            m_LevelButtons[level]->SetDisabled(false);
    // Without levels there is no last entry to move the animation to.
    if (m_LevelsCount < 1)
        return;
    m_CurrentButton = m_LevelButtons.back();
    CMapLevelMarker* last = m_Markers.back();
    if (m_AnimatedMarker && last)
    {
        m_AnimatedMarker->SetPosition(last->GetPosition());
        m_AnimatedMarker->Play();
    }
    SetAlphaWhite(m_CurrentButton, 0);
}
} // namespace game

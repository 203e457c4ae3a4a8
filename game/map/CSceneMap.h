#pragma once
#include "QOR/scene/CBaseScene.h"
#include "map/MapDestruction.h"
#include "map/MapProgress.h"

#include <set>
#include <string>
#include <vector>

namespace QOR
{
class CAnimatedObject;
class CVideoObject;
} // namespace QOR

namespace game
{
class CMapLevelImage;
class CMapLevelMarker;
class CMapMoveArrow;

// The level map ("scene_map"): a wide strip of scenery that follows drags,
// glides after a fast drag, scrolls by itself near the screen edges, and
// holds one marker per level. A level is started by its button (or "play"
// for the first open level): the map fades to black, closes and hands the
// level number to the level scene. On opening it plays the scenery
// clearings of newly completed levels, saving each one as it ends.
//
// Made anew each time it is shown; Init builds everything. Layout objects
// that are missing are reported once when the layout loads, and whatever
// needs them is skipped. All timed steps are tweens and action queues of the
// scene's own, dropped when it closes.
class CSceneMap : public QOR::CBaseScene
{
public:
    explicit CSceneMap(const std::string& name);
    ~CSceneMap() override;

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    int OnMouseMove() override;
    int OnMouseDown(int button) override;
    int OnMouseUp(int button) override;
    int OnKeyUp(int key) override;
    int Update() override;
    void Init() override;

    // Puts the strip at the page of the level at once.
    void JumpToLevel(int level);
    void EnableAllLevelsCheat();

    bool IsBusy() const { return m_Busy; }
    float GetGlideVelocity() const { return m_Velocity; }
    QOR::CBaseObject* GetStrip() const { return m_Strip; }
    // The strip's lowest x: its right end at the window's right edge.
    float GetLowestStripX() const;

private:
    static void OnPlay(void* scene);
    static void OnTitle(void* scene);

    void LookUpLayout();
    void ReadSettings();
    void SetUpMarkers(const MapProgress& progress, int firstOpen);
    void ReadLevelPictures();
    void FadeOutAndThen(void (*then)(void*));
    void UpdateEdgeScrolling();
    // A modal box open on the map (the final message) takes the mouse alone.
    bool IsModalWindowOpen() const;
    void UpdateStripVisibility();
    void UpdateLevelImage();
    void PlaceLevelImage(QOR::CBaseObject* button);
    // The strip x that shows the level's marker in the middle, within the limits.
    float LevelPageX(int level);
    void SetStripX(float x);
    float StripX() const;
    CMapLevelMarker* FindMarker(int level);

    // Clearings.
    static void OnDestructionMoveDone(void* scene);
    // The clearing steps act on the clearing now playing.
    static void OnDestructionVideo(void* scene);
    static void OnDestructionSound(void* scene);
    static void OnHideObject(void* scene, QOR::CBaseObject* object);
    static void OnDestructionDone(void* scene);
    static void OnReturnScrollDone(void* scene);
    static void OnFinalWindow(void* scene);

    void LoadDestructions();
    void StartDestructions();
    void ApplyFinishedDestruction(int level);
    void SortPendingDestructions();
    void HideControls();
    void PlayDestruction(int level, bool moveFirst);
    void PlayNextDestruction(bool moveFirst);
    void FinishDestruction(int level);
    void ScrollToCurrentLevel();
    void ShowControls();
    void PlayDestructionVideo(const MapDestruction& entry);
    void ShowFinalWindow();
    const MapDestruction* FindDestruction(int level) const;
    void PlaySoundIfKnown(const std::string& name);
    void SetStripChildAlpha(const std::string& name, int alpha);

    // Settings.
    float m_MapWidth = 0.0f;
    float m_MapHeight = 0.0f;
    int m_Deceleration = 1800;
    int m_LevelsCount = 0;
    float m_DarkTime = 0.5f;
    float m_ImageButtonOffset = 10.0f;
    float m_ImageBorderOffset = 8.0f;
    bool m_Cheats = false;
    float m_EdgeWidth = 60.0f;
    float m_EdgeSpeed = 400.0f;
    float m_MarkerOffsetX = 0.0f;
    float m_MarkerOffsetY = 0.0f;

    // State.
    bool m_Busy = false;
    bool m_Dragging = false;
    bool m_Moved = false;
    bool m_AutoMove = false;
    QOR::Vector m_DragStartMouse;
    QOR::Vector m_DragStartStrip;
    double m_DragStartTime = 0.0;
    float m_Velocity = 0.0f;
    // "load_level" points here; the level scene reads it during the call.
    int m_ChosenLevel = 0;
    int m_MusicTrack = 0;
    int m_FirstOpenLevel = 1;
    bool m_AllLevelsComplete = false;
    // Entry n is level n's button (entry 0 repeats level 1); null where the
    // layout has none.
    std::vector<QOR::CBaseObject*> m_LevelButtons;
    std::vector<CMapLevelMarker*> m_Markers;
    std::vector<int> m_LevelPictures;
    QOR::CBaseObject* m_CurrentButton = nullptr;
    QOR::CAnimatedObject* m_AnimatedMarker = nullptr;
    CMapLevelImage* m_LevelImage = nullptr;

    // Layout objects (observed; the scene owns them through its tree).
    QOR::CBaseObject* m_Strip = nullptr;
    QOR::CBaseObject* m_LevelImageContainer = nullptr;
    QOR::CBaseObject* m_Buttons = nullptr;
    QOR::CBaseObject* m_Labels = nullptr;
    QOR::CBaseObject* m_Path = nullptr;
    QOR::CBaseObject* m_TitleButton = nullptr;
    QOR::CBaseObject* m_PlayButton = nullptr;
    CMapMoveArrow* m_LeftArrow = nullptr;
    CMapMoveArrow* m_RightArrow = nullptr;
    QOR::CBaseObject* m_Dark = nullptr;

    std::vector<MapDestruction> m_Destructions;
    std::vector<int> m_PendingDestructions;
    // The level of the clearing now playing.
    int m_PlayingDestruction = 0;
    // Clearing videos are shown by their own step only, never by culling.
    std::set<QOR::CBaseObject*> m_DestructionVideos;
};
} // namespace game

#pragma once
// The scene every level is played in ("scene_quiltora_game"). One instance at
// a time, reachable through g_LevelScene while it lives. Init rebuilds the
// whole screen (used again for a restart and the next level); the loaders
// fill it from the level files; the patches, the tape, the score panel and
// the level windows call back into it.
//
// The scene owns its tree as every object does; the patch list, the tape,
// the panel and the layout pointers only observe objects of that tree, and
// are valid from one Init to the next (ClearLevelData forgets the patches).
#include "QOR/core/Vector.h"
#include "QOR/scene/CBaseScene.h"
#include "quiltoras/CLevelResult.h"
#include "quiltoras/CTimeThrowManager.h"

#include <string>
#include <vector>

namespace QOR
{
class CClip;
} // namespace QOR

namespace quiltoras
{
class CDownPanel;
class CPatch;
class CTape;
class CTutorialWindow;

enum SceneState
{
    SCENE_LOADING = 0,
    SCENE_TURNING = 1,
    SCENE_PLAYING = 2,
    SCENE_PAUSED = 3,
    SCENE_COMPLETE = 4,
    SCENE_SETTLED = 5,
    SCENE_CUT_SCENE = 6,
};

class CSceneQuiltoraGame : public QOR::CBaseScene
{
public:
    static constexpr int kWrongPatchLimit = 3;

    explicit CSceneQuiltoraGame(const std::string& name = "scene_quiltora_game");
    ~CSceneQuiltoraGame() override;

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    int OnMouseMove() override;
    int OnMouseDown(int button) override;
    int OnMouseUp(int button) override;
    int OnKeyUp(int key) override;
    int OnKeyDown(int key) override;
    void OnRestore() override;
    int Update() override;
    int Draw() override;
    void Init() override;
    virtual void SendLoadMessage();
    // Room for a mode that needs a word at load time; nothing here.
    virtual void OnLoadArgument(int argument) { (void)argument; }

    void SetLeftHand(bool leftHand);
    void AddMistake();
    void PushWrongPatch(int id);
    void RemoveWrongPatch(int id);
    void HintPatch(int index);
    void ClearLevelData();
    QOR::Vector GetWorkspaceOrigin() const { return m_WorkspaceOrigin; }

    // Level files.
    void LoadLevel(int n);
    void SetBackground(const std::string& name);

    // Turning, completion and the ways out of a level.
    void RotateLeft();
    void RotateRight();
    static void OnRotateDone(void* scene);
    void CheckAllPlaced();
    void CheckLevelComplete();
    void PlayCompleteEffect();
    static void OnCompleteSequence(void* scene);
    void OnLevelCompleteEffectDone();
    void FinishLevel();
    void ShowNextLevelWindow();
    void OpenStartLevelWindow();
    void OpenEndLevelWindow();
    void OpenPauseWindow();
    void OpenTutorialWindow(int kind);
    static void OnRestartLevel(void* scene);
    static void OnNextLevel(void* scene);
    static void OnGoToMap(void* scene);
    static void OnGoToTitle(void* scene);
    void GoToMap();
    static void OnEndCinematicDone(void* scene);
    void DebugCompleteLevel();

    // The time throw (CSceneQuiltoraGameTimeThrow.cpp).
    void LoadTimeThrowLevel();
    void FinishTimeThrowLevel();
    void ShowNextTimeThrowWindow();
    void FinishTimeThrowRun();
    void OpenTimeThrowStartWindow();
    void OpenTimeThrowEndWindow();
    void OpenTimeThrowCompleteWindow();
    void OpenTimeThrowRecordWindow();
    // Opens the record window when the current profile holds the best record
    // of all and the run just set it.
    void CheckTimeThrowRecord();
    static void OnNextTimeThrowLevel(void* scene);
    static void OnRestartTimeThrow(void* scene);
    CTimeThrowManager& GetTimeThrowManager() { return m_TimeThrowManager; }
    // The dark fade of every way out of a level; done gets the scene.
    void FadeOut(void (*done)(void*));

    // The tutorial (CSceneQuiltoraGameTutorial.cpp).
    void OnCancelTutorial();
    // Null while no tutorial window is open.
    CTutorialWindow* GetTutorialWindow() const;

    // Play resumes (after the start window, the pause window, a turn).
    void StartPlay(bool startClock);

    // Hints.
    void ShowTableHint(int hinted);
    // A patch leaving its hint for good (sent back, queued): no hint stays on it.
    void ForgetHintOn(int index);
    // The tutorial's goals; nothing while no tutorial runs.
    void OnTutorialGoal(int goal);

    int GetState() const { return m_State; }
    void SetState(int state) { m_State = state; }
    // Null for an index outside the patch list.
    CPatch* GetPatch(int index) const;
    const std::vector<CPatch*>& GetPatches() const { return m_Patches; }
    int GetDraggedIndex() const { return m_DraggedIndex; }
    void SetDraggedIndex(int index) { m_DraggedIndex = index; }
    int GetHintedIndex() const { return m_HintedIndex; }
    void SetHintedIndex(int index) { m_HintedIndex = index; }
    const std::vector<int>& GetWrongPatches() const { return m_WrongPatches; }
    CTape* GetTape() const { return m_Tape; }
    CDownPanel* GetDownPanel() const { return m_DownPanel; }
    CLevelResult& GetLevelResult() { return m_LevelResult; }
    int GetLevelNumber() const { return m_LevelNumber; }
    int GetMaterial() const { return m_Material; }
    int GetPatchCount() const { return m_PatchCount; }
    int GetWorkspaceAngle() const { return m_WorkspaceAngle; }
    bool IsLeftHand() const { return m_LeftHand; }
    bool IsTimeThrow() const { return m_TimeThrow; }
    bool IsTurnedLevel() const { return m_TurnedLevel; }
    bool IsRelaxed() const { return m_Relaxed; }
    bool IsTutorialShown() const { return m_TutorialShown; }
    // Set while the tutorial window is open.
    void SetTutorialShown(bool shown) { m_TutorialShown = shown; }
    bool IsCheats() const { return m_Cheats; }
    bool IsEffectDone() const { return m_EffectDone; }
    // This play completed the level (its result is taken), and did so for the
    // first time in the profile.
    bool IsLevelFinished() const { return m_Finished; }
    bool IsFirstCompletion() const { return m_FirstCompletion; }
    float GetDarkTime() const { return m_DarkTime; }

    QOR::CBaseObject* GetBackground() const { return m_Background; }
    QOR::CBaseObject* GetDark() const { return m_Dark; }
    QOR::CBaseObject* GetWorkspace() const { return m_Workspace; }
    QOR::CBaseObject* GetCorrectContainer() const { return m_CorrectContainer; }
    QOR::CBaseObject* GetVolumeContainer() const { return m_VolumeContainer; }
    QOR::CBaseObject* GetIncorrectContainer() const { return m_IncorrectContainer; }
    QOR::CBaseObject* GetTapeContainer() const { return m_TapeContainer; }
    QOR::CBaseObject* GetFlyContainer() const { return m_FlyContainer; }
    QOR::CBaseObject* GetDownPanelContainer() const { return m_DownPanelContainer; }
    QOR::CBaseObject* GetTutorialContainer() const { return m_TutorialContainer; }
    QOR::CBaseObject* GetFinalEffectContainer() const { return m_FinalEffectContainer; }
    QOR::CBaseObject* GetGuiBackground() const { return m_GuiBackground; }

private:
    struct TurnButton
    {
        QOR::CBaseObject* object = nullptr;
        QOR::Vector position;
    };

    static void OnDarkFadedOut(void* scene);
    void FindLayoutChildren();
    void PlayEndCutScene();
    // Shuffles the dealable patches, deals the first patch-count of them to
    // the tape and settles the others at once.
    void DealPatches();
    // The level files of level n, for a normal level or one of a time throw.
    void LoadLevelFiles(int n, bool timeThrow);
    // Last score and record of the current profile from the run, saved.
    void StoreTimeThrowScore();

    int m_MusicTrack = 0;
    bool m_Cheats = false;
    int m_LevelNumber = 0;
    bool m_TurnedLevel = false;
    bool m_LeftHand = false;
    bool m_TimeThrow = false;
    bool m_Relaxed = false;
    bool m_TutorialShown = false;
    float m_DarkTime = 0.0f;
    int m_State = SCENE_LOADING;
    std::vector<CPatch*> m_Patches;
    int m_DraggedIndex = -1;
    std::vector<int> m_ShufflePatches;
    CTape* m_Tape = nullptr;
    CDownPanel* m_DownPanel = nullptr;
    TurnButton m_TurnButtons[2];
    CLevelResult m_LevelResult;
    QOR::CBaseObject* m_Background = nullptr;
    QOR::CBaseObject* m_Dark = nullptr;
    QOR::CBaseObject* m_Workspace = nullptr;
    QOR::CBaseObject* m_CorrectContainer = nullptr;
    QOR::CBaseObject* m_VolumeContainer = nullptr;
    QOR::CBaseObject* m_IncorrectContainer = nullptr;
    QOR::CBaseObject* m_TapeContainer = nullptr;
    QOR::CBaseObject* m_FlyContainer = nullptr;
    QOR::CBaseObject* m_DownPanelContainer = nullptr;
    QOR::CBaseObject* m_TutorialContainer = nullptr;
    QOR::CBaseObject* m_FinalEffectContainer = nullptr;
    int m_PatchCount = 0;
    int m_WorkspaceAngle = 0;
    int m_TurnStep = 0;
    float m_TurnTime = 0.0f;
    QOR::Vector m_WorkspaceOrigin;
    QOR::CClip* m_FinalEffect[2] = {nullptr, nullptr};
    bool m_EffectDone = false;
    // Once-per-level steps of the end, cleared with the level data.
    bool m_CompletionChecked = false;
    bool m_EffectStarted = false;
    bool m_Finished = false;
    bool m_FirstCompletion = false;
    QOR::CBaseObject* m_GuiBackground = nullptr;
    int m_HintedIndex = -1;
    int m_Material = 1;
    std::vector<int> m_WrongPatches;
    CTimeThrowManager m_TimeThrowManager;
};

// The level scene while one lives, else null.
extern CSceneQuiltoraGame* g_LevelScene;

// Stops the hint of the hinted patch, if any (the hinted index stays).
void StopCurrentHint();
} // namespace quiltoras

/*
 * Builds the screen a level is played on, routes its input and events, and keeps the state that
 * patches, tape and score panel share. Init drops the old tree, loads the layout, reads the
 * settings and adds tape, panel and final effect; a load event then picks the loader. StartPlay
 * moves the state to SCENE_PLAYING, on which turns, pauses and tutorial goals depend. The hinted,
 * dragged and wrong patches are kept as indices into the patch list, with -1 for no hint and no
 * drag. The tape has to be cleared while the patches still exist, before the tree is emptied.
 */
#include "quiltoras/CSceneQuiltoraGame.h"

#include "QOR/config/CConfig.h"
#include "QOR/core/Log.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/AnimType.h"
#include "QOR/gui/CClip.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/particles/CEmmiter.h"
#include "QOR/resource/CResourceManager.h"
#include "QOR/tween/CTweenManager.h"
#include "quiltoras/CDownPanel.h"
#include "quiltoras/CPatch.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CTape.h"
#include "quiltoras/CTutorialWindow.h"
#include "quiltoras/GameMusic.h"

#include <algorithm>

namespace quiltoras
{
CSceneQuiltoraGame* g_LevelScene = nullptr;

namespace
{
const char* const kLayoutFile = "xml/screens/quiltora/quiltora.xml";
const char* const kFinalEffectFile = "animation/quiltora_final_effect.xml";
const char* const kFinalEffectAnimation = "ivy";
// Answered in whatever state the scene is in and without the cheats setting, unlike the two keys
// below.
const int kKeyStatistics = 68; // 'D'
const int kKeyComplete = 85;   // 'U'
const int kKeyReloadHint = 70; // 'F'
// Windows over which a re-activation opens no pause window.
const char* const kPauseSuppressors[] = {
    "PauseWindow",        "StartLevelWindow", "EndLevelWindow",         "TimeThrowStartWindow",
    "TimeThrowEndWindow", "TrophyWindow",     "TimeThrowCompleteWindow"};
} // namespace

void StopCurrentHint()
{
    if (!g_LevelScene)
        return;
    // With no hint the index is -1, GetPatch returns null and nothing happens.
    if (CPatch* patch = g_LevelScene->GetPatch(g_LevelScene->GetHintedIndex()))
        patch->StopHint(true);
}

CSceneQuiltoraGame::CSceneQuiltoraGame(const std::string& name) : QOR::CBaseScene(name)
{
    g_LevelScene = this;
}

CSceneQuiltoraGame::~CSceneQuiltoraGame()
{
    // Queued patches have no parent: the tape gives them back before the tree goes.
    if (m_Tape)
        m_Tape->Clear();
    // A scene constructed later has already taken the pointer over, so it is reset only while it
    // still names this one.
    if (g_LevelScene == this)
        g_LevelScene = nullptr;
}

CPatch* CSceneQuiltoraGame::GetPatch(int index) const
{
    // -1, the value for no dragged or hinted patch, gives null, and so does an old index once
    // ClearLevelData has emptied the list.
    return index >= 0 && std::size_t(index) < m_Patches.size() ? m_Patches[std::size_t(index)] : nullptr;
}

void CSceneQuiltoraGame::FindLayoutChildren()
{
    // A null parent is a plain miss: without a workspace the two containers inside it also come
    // out null and are logged, and the rest of the layout is still searched.
    auto find = [this](const char* name, QOR::CBaseObject* parent)
    {
        QOR::CBaseObject* object = parent ? parent->GetChild(name) : nullptr;
        if (!object)
            QOR::LogInfo("Level layout has no %s", name);
        return object;
    };
    m_Background = find("background", this);
    m_Dark = find("dark", this);
    // Has to be found before the next two lookups, which search inside it.
    m_Workspace = find("workspace", this);
    m_CorrectContainer = find("correct_container", m_Workspace);
    m_VolumeContainer = find("volume_container", m_Workspace);
    m_IncorrectContainer = find("incorrect_container", this);
    m_TapeContainer = find("tape_container", this);
    m_FlyContainer = find("fly_container", this);
    m_DownPanelContainer = find("down_panel_container", this);
    m_TutorialContainer = find("tutorial_container", this);
    m_FinalEffectContainer = find("final_effect_container", this);
    const char* buttons[2] = {"rotate_left_btn", "rotate_right_btn"};
    for (int i = 0; i < 2; ++i)
    {
        m_TurnButtons[i].object = find(buttons[i], this);
        // The layout position is kept as a base value. SetLeftHand works from it on each call, so
        // changing hands repeatedly adds up no offsets.
        m_TurnButtons[i].position =
            m_TurnButtons[i].object ? m_TurnButtons[i].object->GetPosition() : QOR::Vector();
    }
}

void CSceneQuiltoraGame::Init()
{
    // A track that is already playing carries on through a restart or the next level; 0 counts as
    // none, and then one is started.
    m_MusicTrack = GetPlayingGameMusic();
    if (m_MusicTrack == 0)
        m_MusicTrack = PlayRandomGameMusic(0);

    if (m_Tape)
        m_Tape->Clear();
    // Drops the running tweens and the patch pointers while their objects still exist; after
    // RemoveAllChilds they would refer to objects that have left the tree.
    ClearLevelData();
    RemoveAllChilds();
    m_Tape = nullptr;
    m_DownPanel = nullptr;
    m_FinalEffect[0] = m_FinalEffect[1] = nullptr;

    LoadFromFile(kLayoutFile);
    FindLayoutChildren();

    // These values stand when there is no engine to ask. A turn step of 0 makes RotateLeft and
    // RotateRight return at once.
    m_DarkTime = 0.0f;
    m_TurnStep = 0;
    m_TurnTime = 0.0f;
    m_Cheats = false;
    if (QOR::g_Engine)
    {
        QOR::g_Engine->m_Config.GetFloat(m_DarkTime, "dark_show_and_hide_speed");
        QOR::g_Engine->m_Config.GetInt(m_TurnStep, "rotate_step_count");
        QOR::g_Engine->m_Config.GetFloat(m_TurnTime, "rotate_time_count");
        QOR::g_Engine->m_Config.GetBool(m_Cheats, "cheats");
    }

    m_LevelResult = CLevelResult();
    m_EffectDone = false;
    CQuiltorasPlayer* player = GetCurrentPlayer();
    m_Relaxed = player && player->m_WithoutTime;
    m_TutorialShown = false;
    // Until StartPlay changes this, the turn buttons, the cheat keys and the pause window do
    // nothing.
    m_State = SCENE_LOADING;

    m_Tape = new CTape("Tape");
    m_Tape->Init();
    if (m_TapeContainer)
        m_TapeContainer->AddChild(m_Tape);
    else
        AddChild(m_Tape);
    // Sets the flag alone; the layout is not arranged for a hand until SetLeftHand is called.
    m_LeftHand = true;
    m_TimeThrow = false;
    m_DraggedIndex = -1;

    m_DownPanel = new CDownPanel("DownPanel");
    if (m_DownPanelContainer)
        m_DownPanelContainer->AddChild(m_DownPanel);
    else
        AddChild(m_DownPanel);

    m_HintedIndex = -1;
    m_Material = 1;
    m_GuiBackground = GetChild("gui_bg");
    if (m_Dark)
    {
        // Only the alpha is replaced, so the cover keeps the tint from the layout and starts fully
        // opaque.
        QOR::Color color = m_Dark->GetOwnColor();
        color.a = 255;
        m_Dark->SetColor(color);
        m_Dark->SetVisible(true);
    }

    auto makeEffect = []
    {
        QOR::CClip* clip = new QOR::CClip("Final_effect");
        clip->LoadAnimation(kFinalEffectFile, kFinalEffectAnimation);
        // The ivy grows once and stays grown behind the windows that follow.
        clip->SetAnimType(QOR::ANIM_FORWARD_ONCE);
        clip->SetScaleF(0.9f, 0.9f, 0.0f);
        clip->SetAnchor(QOR::HS_UL);
        // Both clips stay hidden until PlayCompleteEffect shows and plays them.
        clip->SetVisible(false);
        return clip;
    };
    m_FinalEffect[0] = makeEffect();
    m_FinalEffect[1] = makeEffect();
    m_FinalEffect[1]->SetPosition(QOR::Vector(10.0f, 10.0f, 0.0f));
    // A black, see-through copy of the ivy: its shadow.
    QOR::CContainerObject* shadow = new QOR::CContainerObject("asd");
    shadow->AddChild(m_FinalEffect[1]);
    shadow->SetInheritColor(true);
    shadow->SetColor(QOR::Color(120, 0, 0, 0));
    QOR::CBaseObject* effects = m_FinalEffectContainer ? m_FinalEffectContainer : this;
    effects->AddChild(shadow);
    effects->AddChild(m_FinalEffect[0]);

    if (QOR::CResourceManager* resources = QOR::GetGuiServices().resources)
        resources->ReleaseUnused();
}

void CSceneQuiltoraGame::SendLoadMessage()
{
    // The event carries the address of the level number, not the number itself, and DispatchEvent
    // reads it back through that pointer.
    if (m_TimeThrow)
        DispatchEvent(QOR::Event("load_time_throw_level", 0), this);
    else
        DispatchEvent(QOR::Event("load_level", reinterpret_cast<intptr_t>(&m_LevelNumber)), this);
}

// Arranges the screen for one hand: the tape goes to the left side for the left hand and to the
// right side otherwise, with the down panel opposite. Positions are worked out afresh from sizes
// and layout values, so a second call with the same hand moves no patch.
void CSceneQuiltoraGame::SetLeftHand(bool leftHand)
{
    m_LeftHand = leftHand;
    // Saved before the origin is overwritten; the difference is what the patches on the table are
    // moved by.
    const QOR::Vector oldOrigin = m_WorkspaceOrigin;
    const QOR::Vector w = m_Workspace ? m_Workspace->GetSize() : QOR::Vector();
    const QOR::Vector s = GetSize();
    const QOR::Vector t = m_TapeContainer ? m_TapeContainer->GetSize() : QOR::Vector();
    // With a workspace 1200 wide, a scene 1000 wide and a tape 150 wide, x is 100 for the right
    // hand and 100 + 150 = 250 for the left. The left-hand branch also cuts the fraction, so 100.5
    // counts as 100 there.
    m_WorkspaceOrigin = QOR::Vector((w.x - s.x) / 2.0f, (w.y - s.y) / 2.0f, 0.0f);
    if (leftHand)
        m_WorkspaceOrigin.x = float(int((w.x - s.x) / 2.0f)) + t.x;

    if (m_Workspace)
        m_Workspace->SetPosition(m_WorkspaceOrigin);
    if (m_Background)
        m_Background->SetPosition(m_WorkspaceOrigin);
    if (QOR::CBaseObject* left = m_TurnButtons[0].object)
        left->SetPosition(QOR::Vector(m_TurnButtons[0].position.x + m_WorkspaceOrigin.x, 0.0f, 0.0f));
    // Counted back from the layout offset: with an offset of 20 and a tape 150 wide, x is -20 for
    // the left hand and -170 for the right, where the tape stands on this side.
    if (QOR::CBaseObject* right = m_TurnButtons[1].object)
        right->SetPosition(QOR::Vector(-m_TurnButtons[1].position.x - (leftHand ? 0.0f : t.x), 0.0f, 0.0f));

    if (m_DownPanelContainer)
    {
        m_DownPanelContainer->SetHotSpot(leftHand ? QOR::HS_DR : QOR::HS_DL);
        m_DownPanelContainer->SetAnchor(leftHand ? QOR::HS_DR : QOR::HS_DL);
    }
    if (m_TapeContainer)
    {
        m_TapeContainer->SetHotSpot(leftHand ? QOR::HS_UL : QOR::HS_UR);
        m_TapeContainer->SetAnchor(leftHand ? QOR::HS_UL : QOR::HS_UR);
    }
    if (m_Tape)
        m_Tape->SetLeftHand(leftHand);
    if (m_FinalEffectContainer)
        m_FinalEffectContainer->SetPosition(QOR::Vector(leftHand ? t.x : 0.0f, 0.0f, 0.0f));
    // The negative x scale mirrors the picture at the same size.
    if (m_GuiBackground)
        m_GuiBackground->SetScale(QOR::Vector(leftHand ? -0.75f : 0.75f, 0.75f, 0.0f));

    // Patches lying on the table go with the workspace, or the tape would cover them.
    const QOR::Vector moved = m_WorkspaceOrigin - oldOrigin;
    for (CPatch* patch : m_Patches)
    {
        // A hint replaces the patch's state, so the previous state has to tell whether a hinted
        // patch lies on the table.
        const bool onTable =
            patch->GetState() == PATCH_ON_TABLE ||
            (patch->GetState() == PATCH_HINTED && patch->GetPreviousState() == PATCH_ON_TABLE);
        if (onTable && (moved.x != 0.0f || moved.y != 0.0f))
            patch->SetPosition(patch->GetPosition() + moved);
        patch->UpdateEmitters();
    }
    if (m_TutorialShown)
        if (CTutorialWindow* tutorial = GetTutorialWindow())
            tutorial->SetLeftHand(leftHand);
}

void CSceneQuiltoraGame::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    // Turn buttons answer during play alone. A turn sets SCENE_TURNING, so a second press cannot
    // start another turn on top of it.
    if (event.type == QOR::EVENT_MOUSE_DOWN && m_State == SCENE_PLAYING && sender)
    {
        if (sender == m_TurnButtons[0].object)
            RotateLeft();
        else if (sender == m_TurnButtons[1].object)
            RotateRight();
        return;
    }
    if (event.type == QOR::EVENT_CONFIRM && sender && sender->GetName() == "CancelTutorialConfirm")
    {
        // Goal -1 reports the cancelled tutorial, where OnMouseUp reports goal 0.
        OnTutorialGoal(-1);
        return;
    }
    if (event.type != QOR::EVENT_NAMED)
        return;
    if (event.name == "load_level")
    {
        if (event.data == 0)
        {
            QOR::LogInfo("load_level came without a level number");
            return;
        }
        // The number is copied before loading starts, so the sender's variable need not outlive
        // the dispatch; OnNextLevel passes a local one.
        m_LevelNumber = *reinterpret_cast<const int*>(event.data);
        LoadLevel(m_LevelNumber);
    }
    else if (event.name == "load_time_throw_level")
    {
        LoadTimeThrowLevel();
    }
    else if (event.name == "debug_restart")
    {
        // Has to come before Init, which empties the patch list and resets the hinted index that
        // this call looks up.
        StopCurrentHint();
        if (m_Tape)
            m_Tape->Clear();
        // Init forgets the mode; the restart stays in it.
        const bool timeThrow = m_TimeThrow;
        Init();
        // Must be back before SendLoadMessage, which chooses between the two load events by it.
        m_TimeThrow = timeThrow;
        SendLoadMessage();
    }
}

int CSceneQuiltoraGame::OnKeyUp(int key)
{
    const int result = QOR::CBaseScene::OnKeyUp(key);
    // A result above WALK_INACTIVE means the base scene has dealt with the key, so the shortcuts
    // below stay out of it.
    if (result > QOR::WALK_INACTIVE)
        return result;
    if (key == kKeyStatistics)
    {
        if (QOR::g_Engine)
            QOR::g_Engine->m_ResourceManager.PrintStatistics();
        return QOR::WALK_HIT;
    }
    if (m_Cheats && m_State == SCENE_PLAYING)
    {
        if (key == kKeyComplete)
            DebugCompleteLevel();
        else if (key == kKeyReloadHint && m_Tape)
            m_Tape->DebugReloadHint();
    }
    return QOR::WALK_NOT_HANDLED;
}

int CSceneQuiltoraGame::OnMouseUp(int button)
{
    const int result = QOR::CBaseScene::OnMouseUp(button);
    if (result > QOR::WALK_INACTIVE)
        return result;
    // A release that the base scene left unhandled counts as tutorial goal 0.
    if (m_State == SCENE_PLAYING && m_TutorialShown)
        OnTutorialGoal(0);
    return QOR::WALK_NOT_HANDLED;
}

int CSceneQuiltoraGame::OnMouseMove()
{
    const int result = QOR::CBaseScene::OnMouseMove();
    // Weaker results are folded into WALK_NOT_HANDLED, so the caller sees either a hit or nothing;
    // the handlers for mouse down, key down and drawing do the same.
    return result < QOR::WALK_HIT ? QOR::WALK_NOT_HANDLED : result;
}

int CSceneQuiltoraGame::OnMouseDown(int button)
{
    const int result = QOR::CBaseScene::OnMouseDown(button);
    return result < QOR::WALK_HIT ? QOR::WALK_NOT_HANDLED : result;
}

int CSceneQuiltoraGame::OnKeyDown(int key)
{
    const int result = QOR::CBaseScene::OnKeyDown(key);
    return result < QOR::WALK_HIT ? QOR::WALK_NOT_HANDLED : result;
}

int CSceneQuiltoraGame::Draw()
{
    const int result = QOR::CBaseScene::Draw();
    return result < QOR::WALK_HIT ? QOR::WALK_NOT_HANDLED : result;
}

// Puts back a patch left on the pointer, then opens the pause window if play was running. The drag
// is settled before the state is tested, so it is also ended when no pause follows.
void CSceneQuiltoraGame::OnRestore()
{
    // The release of a drag may have gone to another window while this one
    // was inactive: the patch goes back to the tape rather than stay on the
    // pointer with no button held.
    if (CPatch* dragged = GetPatch(m_DraggedIndex))
        if (m_Tape && (dragged->GetState() == PATCH_DRAGGED || dragged->GetState() == PATCH_OVER_TAPE))
            m_Tape->SendBack(m_DraggedIndex);
    // Only play is interrupted: never the loading fade, a turn, the end
    // sequence, the end windows or the final cut-scene.
    if (m_State != SCENE_PLAYING)
        return;
    // Windows are recognised by the name they are created under, so renaming one means changing
    // the list too.
    for (const char* name : kPauseSuppressors)
        if (GetChild(name))
            return;
    OpenPauseWindow();
}

int CSceneQuiltoraGame::Update()
{
    // Starts a new track when the current one has run out. The cut-scene is left out because
    // PlayEndCutScene stops the game music, and the next update would otherwise start it again.
    if (m_State != SCENE_CUT_SCENE && !IsGameMusicPlaying(m_MusicTrack))
        m_MusicTrack = PlayRandomGameMusic(m_MusicTrack);
    const int result = QOR::CBaseScene::Update();
    return result >= QOR::WALK_HIT ? result : QOR::WALK_NOT_HANDLED;
}

void CSceneQuiltoraGame::AddMistake()
{
    // Once the level is complete, its result takes no more mistakes.
    if (m_State == SCENE_COMPLETE || m_State == SCENE_SETTLED)
        return;
    QOR::LogInfo("Level result increase mistakes");
    ++m_LevelResult.m_Mistakes;
    // The current run starts over, while the longest run keeps its value.
    m_LevelResult.m_CurrentRun = 0;
    // Only an open star can be lost, so a second mistake counts in the result but leaves the star
    // alone.
    if (m_DownPanel && m_DownPanel->GetStarKind(STAR_MISTAKES) == STAR_OPEN)
        m_DownPanel->SetStar(STAR_MISTAKES, STAR_LOST);
}

// Keeps at most kWrongPatchLimit ids, oldest first. With 4, 7, 2 in the list, pushing 9 sends
// patch 4 back to the tape and leaves 7, 2, 9.
void CSceneQuiltoraGame::PushWrongPatch(int id)
{
    if (!GetPatch(id))
        return;
    if (m_WrongPatches.size() >= std::size_t(kWrongPatchLimit))
    {
        const int oldest = m_WrongPatches.front();
        // The id leaves the list before the patch is sent back, so a RemoveWrongPatch for it
        // during that call would find nothing and could not disturb another entry.
        m_WrongPatches.erase(m_WrongPatches.begin());
        if (m_Tape)
            m_Tape->SendBack(oldest);
    }
    m_WrongPatches.push_back(id);
}

void CSceneQuiltoraGame::RemoveWrongPatch(int id)
{
    auto it = std::find(m_WrongPatches.begin(), m_WrongPatches.end(), id);
    // An id that is not in the list is ignored; erasing the end iterator would be undefined.
    if (it != m_WrongPatches.end())
        m_WrongPatches.erase(it);
}

// Ignores an index outside the list, and leaves a patch that is already hinted alone, because its
// previous state is what tells SetLeftHand and ShowTableHint where it lies.
void CSceneQuiltoraGame::HintPatch(int index)
{
    if (CPatch* patch = GetPatch(index))
        if (patch->GetState() != PATCH_HINTED)
            patch->SetState(PATCH_HINTED, true);
}

// Goes further than StopCurrentHint: the hinted index is reset as well, so StartPlay will not
// bring the hint back.
void CSceneQuiltoraGame::ForgetHintOn(int index)
{
    // Without the -1 test, a call with -1 while nothing is hinted would match and go on to stop
    // the slot hint.
    if (index == -1 || index != m_HintedIndex)
        return;
    if (CPatch* patch = GetPatch(index))
    {
        patch->StopHint(true);
        // It leaves at its own size, not wherever the pulse stood.
        QOR::g_Engine->m_TweenManager.RemoveTweensOf(patch);
        patch->SetScaleF(1.0f, 1.0f, 0.0f);
    }
    m_HintedIndex = -1;
    if (m_Tape)
        m_Tape->StopSlotHint();
}

// Forgets the level without deleting patches, since the lists hold plain pointers and indices. The
// tape has to be cleared beforehand, while its queued patches can still be handed back.
void CSceneQuiltoraGame::ClearLevelData()
{
    m_WrongPatches.clear();
    m_Patches.clear();
    m_ShufflePatches.clear();
    m_EffectDone = false;
    m_CompletionChecked = m_EffectStarted = m_Finished = m_FirstCompletion = false;
    m_HintedIndex = -1;
    m_DraggedIndex = -1;
    // The manager belongs to the engine, so this drops every tween, including a turn still waiting
    // to report to OnRotateDone or OnCompleteSequence.
    QOR::g_Engine->m_TweenManager.Clear();
}

void CSceneQuiltoraGame::StartPlay(bool startClock)
{
    // The clock is restarted on request only: a turn does not stop it, so OnRotateDone passes
    // false.
    if (startClock && m_DownPanel)
        m_DownPanel->SetClockStopped(false);
    m_State = SCENE_PLAYING;
    if (m_Tape)
        m_Tape->SetMenuEnabled(true);
    // A pause stops the hint but keeps its index, so the hint resumes here; -1 does nothing.
    HintPatch(m_HintedIndex);
}

// Moves the hint to a random patch on the table. The argument is the index of the patch hinted
// now, and one outside the list means there is none.
void CSceneQuiltoraGame::ShowTableHint(int hinted)
{
    std::vector<int> table;
    // A hinted table patch is still on the table.
    for (CPatch* patch : m_Patches)
        if (patch->GetState() == PATCH_ON_TABLE ||
            (patch->GetState() == PATCH_HINTED && patch->GetPreviousState() == PATCH_ON_TABLE))
            table.push_back(patch->GetPatchId());
    CPatch* current = GetPatch(hinted);
    if (table.empty())
    {
        QOR::LogInfo("Enable show hint for patch on table, becouse no patch on table");
        if (current)
            current->StopHint(false);
        return;
    }
    // A Fisher-Yates shuffle: with three patches, slot 2 is swapped with one of slots 0 to 2, then
    // slot 1 with slot 0 or 1. The loop stops there, as a single slot has nothing to swap with.
    for (std::size_t i = table.size(); i > 1; --i)
        std::swap(table[i - 1], table[std::size_t(std::rand()) % i]);
    const int first = table.front();
    if (!current)
    {
        HintPatch(first);
    }
    else if (hinted != first)
    {
        current->StopHint(false);
        HintPatch(first);
    }
    else if (table.size() >= 2)
    {
        // The draw gave the patch that is hinted already, so the second one is taken; ids are
        // listed once, so it differs. With 3 hinted and the order 3, 8, 5, the hint goes to 8. A
        // lone patch on the table keeps its hint.
        current->StopHint(false);
        HintPatch(table[1]);
    }
}
} // namespace quiltoras

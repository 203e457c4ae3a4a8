/*
 * Runs the title screen: it opens with a fade, offers windows for profiles, options and extras,
 * and leaves for the map or the time-throw level. Clicks go through OnClick, which either opens a
 * window or sends a named event back to DispatchEvent. The child windows send the same named
 * events, so both routes share one exit path. m_Busy blocks clicks and exits while a fade runs,
 * and the fades report back through static callbacks that receive the scene as their data pointer.
 */
#include "title/CSceneTitle.h"

#include "cinematic/CCutScene.h"
#include "common/CConfirmWindow.h"
#include "common/COptionsWindow.h"
#include "title/CAddPlayerWindow.h"
#include "title/CChooseGameModeWindow.h"
#include "title/CExtraWindow.h"
#include "title/CPlayersWindow.h"

#include "QOR/actions/CActionQueue.h"
#include "QOR/actions/CCallbackAction.h"
#include "QOR/actions/CShowAction.h"
#include "QOR/core/StringUtils.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CLabelObject.h"
#include "quiltoras/CQuiltorasPlayer.h"

namespace game
{
CSceneTitle* g_TitleScene = nullptr;

namespace
{
const char* const kLayout = "xml/screens/title/title_quiltora.xml";
const char* const kTitleTrack = "title_track";
const char* const kStartCinematic = "xml/screens/cinematic/start.xml";
const float kOpeningFade = 0.8f;
const float kLeavingFade = 0.4f;
const std::size_t kLongName = 8;
} // namespace

CSceneTitle::CSceneTitle(const std::string& name) : QOR::CBaseScene(name)
{
    g_TitleScene = this;
}

CSceneTitle::~CSceneTitle()
{
    // A newer title scene may have registered itself already; its pointer must survive this
    // destructor.
    if (g_TitleScene == this)
        g_TitleScene = nullptr;
}

bool CSceneTitle::IsAnyPlayerCreated() const
{
    const QOR::CPlayerManager& players = QOR::g_Engine->m_PlayerManager;
    for (int i = 0; i < players.GetSlotCount(); ++i)
        if (players.GetSlot(i)->m_Created)
            return true;
    return false;
}

void CSceneTitle::Init()
{
    QOR::CGameEngine& engine = *QOR::g_Engine;
    RemoveAllChilds();
    LoadFromFile(kLayout);
    // The track may still be playing when the title is set up again, and then it is not started a
    // second time.
    if (!engine.m_SoundManager.IsPlaying(kTitleTrack))
        engine.m_SoundManager.Play(kTitleTrack);

    m_ButtonsBack = GetChild("buttons_back");
    m_ImagesContainer = GetChild("images_container");
    // Each lookup tolerates a missing parent, so a layout without the label leaves m_NameLabel
    // null and SetPlayerName does nothing.
    QOR::CBaseObject* playerBack = m_ImagesContainer ? m_ImagesContainer->GetChild("player_back") : nullptr;
    m_NameLabel =
        playerBack ? dynamic_cast<QOR::CLabelObject*>(playerBack->GetChild("player_name_label")) : nullptr;
    if (m_NameLabel)
    {
        // Read from the freshly loaded label, so the layout decides the normal size; a scale of
        // 1.0 gives 0.8 for long names.
        m_NormalScale = m_NameLabel->GetScale();
        m_ReducedScale = m_NormalScale - 0.2f;
    }
    if (IsAnyPlayerCreated())
        SetPlayerName(engine.m_PlayerManager.GetCurrentPlayer()->GetName());
    else if (m_NameLabel)
        m_NameLabel->SetVisible(false);

    // Busy until the opening fade has ended: a way out started during it
    // would fight the fade over the cover.
    m_Busy = true;
    // The cover starts opaque and fades to alpha 0 in 0.8 seconds, after which OnOpened unlocks
    // the scene. Without a cover OnOpened is called directly, since nothing else would clear
    // m_Busy.
    m_Overlay = GetChild("overlay");
    if (m_Overlay)
    {
        m_Overlay->SetColor(QOR::Color(255.0f, 255.0f, 255.0f, 255.0f), true);
        m_Overlay->SetVisible(true);
        engine.m_TweenManager.AddAlphaTween(m_Overlay, 0.0f, kOpeningFade, 0.0f, OnOpened, QOR::EASE_LINEAR,
                                            this);
    }
    else
        OnOpened(this);
}

void CSceneTitle::OnOpened(void* data)
{
    auto* self = static_cast<CSceneTitle*>(data);
    self->m_Busy = false;
    self->ShowCorruptedProfiles();
}

void CSceneTitle::SetPlayerName(const std::wstring& name)
{
    if (!m_NameLabel)
        return;
    m_NameLabel->SetText(name);
    // Eight characters still fit at normal scale; the ninth switches to the reduced one.
    m_NameLabel->SetScale(name.size() > kLongName ? m_ReducedScale : m_NormalScale);
    m_NameLabel->SetVisible(true);
}

void CSceneTitle::ShowCorruptedProfiles()
{
    QOR::CGameEngine& engine = *QOR::g_Engine;
    QOR::CPlayerManager& players = engine.m_PlayerManager;
    // The faded cover is hidden as well, not just left transparent.
    if (m_Overlay)
        m_Overlay->SetVisible(false);
    bool opened = false;
    // Every slot: a damaged profile may sit above a gap.
    for (int i = 0; i < players.GetSlotCount(); ++i)
    {
        QOR::CBasePlayer* slot = players.GetSlot(i);
        if (!slot->m_Created || !slot->m_Corrupted)
            continue;
        // Several damaged profiles open several boxes, each naming its own profile. The box name
        // differs from "ExitConfirm", so confirming one does not quit the game.
        auto* box = new CConfirmWindow("Confirm");
        box->Init();
        box->SetContent(CConfirmWindow::MODE_MESSAGE,
                        engine.m_StringTable.GetString("common_corrupted_title"),
                        QOR::ReplaceInWString(engine.m_StringTable.GetString("common_corrupted_description"),
                                              L"%s", slot->GetName(), false));
        box->Show();
        AddChild(box);
        // Told once: the repair is saved below.
        slot->m_Corrupted = false;
        opened = true;
    }
    if (IsAnyPlayerCreated())
        SetPlayerName(players.GetCurrentPlayer()->GetName());
    // One save after the loop covers all cleared flags, and nothing is written when no box was
    // opened.
    if (opened)
        players.SaveAll();
}

void CSceneTitle::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (event.type == QOR::EVENT_CLICK)
    {
        // A click during a fade is dropped, not queued for later.
        if (sender && !m_Busy)
            OnClick(sender->GetName());
        return;
    }
    if (event.type == QOR::EVENT_CONFIRM)
    {
        if (sender && sender->GetName() == "ExitConfirm")
            QOR::g_Engine->Quit();
        return;
    }
    if (event.type != QOR::EVENT_NAMED)
        return;
    if (event.name == "show_option")
        OpenOptionsWindow();
    else if (event.name == "go_to_map" && !m_Busy)
    {
        // Stays set for the whole departure, so a second request cannot start another exit;
        // OnOpened clears it the next time the title is set up.
        m_Busy = true;
        if (!m_Overlay)
        {
            OnOverlayShown(this);
            return;
        }
        m_Overlay->SetVisible(true);
        // The queue runs its actions in order: the cover fades in first, and only then does
        // OnOverlayShown change the scene behind it.
        auto* queue = new QOR::CActionQueue();
        queue->AddAction(new QOR::CShowAction(m_Overlay, kLeavingFade, kLeavingFade));
        queue->AddAction(new QOR::CCallbackAction(this, OnOverlayShown));
        AddChild(queue);
    }
    else if (event.name == "start_time_throw" && !m_Busy)
    {
        // Whoever asks (the title itself or the add-player window), one way out.
        m_Busy = true;
        if (!m_Overlay)
        {
            StartTimeThrow();
            return;
        }
        // The cover was hidden after the opening, so it must be made visible before its alpha is
        // raised to 255.
        m_Overlay->SetVisible(true);
        QOR::g_Engine->m_TweenManager.AddAlphaTween(m_Overlay, 255.0f, kLeavingFade, 0.0f, OnTimeThrowFade,
                                                    QOR::EASE_LINEAR, this);
    }
}

void CSceneTitle::OnClick(const std::string& name)
{
    // Without any profile, play, time throw and options first ask for a name and pass their action
    // along, to be carried out once the profile exists.
    const bool created = IsAnyPlayerCreated();
    if (name == "change_player_btn")
    {
        if (created)
            OpenPlayersWindow();
        else
            OpenAddPlayerWindow("");
    }
    else if (name == "extra_btn")
        OpenExtraWindow();
    else if (name == "time_throw_btn")
    {
        if (created)
            DispatchEvent(QOR::Event("start_time_throw", 0), this);
        else
            OpenAddPlayerWindow("start_time_throw");
    }
    else if (name == "play_btn")
    {
        // A profile that has not picked a mode gets the mode window instead, which sends
        // "go_to_map" itself after it closes.
        if (!created)
            OpenAddPlayerWindow("go_to_map");
        else if (quiltoras::CQuiltorasPlayer* player = quiltoras::GetCurrentPlayer();
                 player && player->m_IsChooseGameMode)
            DispatchEvent(QOR::Event("go_to_map", 0), this);
        else
            OpenChooseGameModeWindow();
    }
    else if (name == "option_btn")
    {
        if (created)
            DispatchEvent(QOR::Event("show_option", 0), this);
        else
            OpenAddPlayerWindow("show_option");
    }
    else if (name == "exit_btn")
        OpenExitConfirm();
}

void CSceneTitle::OnOverlayShown(void* data)
{
    static_cast<CSceneTitle*>(data)->GoToMapOrCinematic();
}

void CSceneTitle::OnTimeThrowFade(void* data)
{
    static_cast<CSceneTitle*>(data)->StartTimeThrow();
}

void CSceneTitle::GoToMapOrCinematic()
{
    quiltoras::CQuiltorasPlayer* player = quiltoras::GetCurrentPlayer();
    // True means the opening cinematic has already been watched, so the scene goes straight to the
    // map. OnCinematicDone sets it.
    if (player && player->m_ShowStartCinematic)
    {
        GoToMap();
        return;
    }
    StopTitleMusic();
    // The pictures and buttons are hidden so that they do not show behind the cinematic, which
    // plays as a child of this scene.
    if (m_ImagesContainer)
        m_ImagesContainer->SetVisible(false);
    if (m_ButtonsBack)
        m_ButtonsBack->SetVisible(false);
    auto* cutScene = new CCutScene("start");
    cutScene->SetFollowUpAction1(new QOR::CCallbackAction(this, OnCinematicDone));
    cutScene->Load(kStartCinematic);
    AddChild(cutScene);
}

void CSceneTitle::OnCinematicDone(void* data)
{
    if (quiltoras::CQuiltorasPlayer* player = quiltoras::GetCurrentPlayer())
        player->m_ShowStartCinematic = true;
    // Saved before leaving, so the cinematic is not repeated for this profile after a restart.
    QOR::g_Engine->m_PlayerManager.SaveCurrent();
    static_cast<CSceneTitle*>(data)->GoToMap();
}

void CSceneTitle::GoToMap()
{
    // After a cinematic the music has already been stopped; StopTitleMusic checks for that, so the
    // second call has no effect.
    StopTitleMusic();
    QOR::CSceneManager& scenes = QOR::g_Engine->m_SceneManager;
    scenes.CloseScene("scene_title");
    scenes.ShowScene("scene_map");
}

void CSceneTitle::StartTimeThrow()
{
    StopTitleMusic();
    QOR::CSceneManager& scenes = QOR::g_Engine->m_SceneManager;
    scenes.CloseScene("scene_title");
    scenes.ShowScene("scene_quiltora_game");
    // The level scene is shared with normal play, so this event, sent after the scene is shown,
    // tells it to load the time-throw level.
    if (QOR::CBaseObject* level = scenes.GetScene("scene_quiltora_game"))
        level->DispatchEvent(QOR::Event("load_time_throw_level", 0), nullptr);
}

void CSceneTitle::StopTitleMusic()
{
    QOR::CSoundManager& sounds = QOR::g_Engine->m_SoundManager;
    if (sounds.IsPlaying(kTitleTrack))
        sounds.Stop(kTitleTrack);
}

void CSceneTitle::OpenAddPlayerWindow(const std::string& pendingMessage)
{
    auto* window = new CAddPlayerWindow("AddPlayerWindow");
    // The pending message is stored before the window is shown, so it is in place whenever the
    // window closes.
    window->Init(pendingMessage);
    AddChild(window);
    window->Show();
}

void CSceneTitle::OpenPlayersWindow()
{
    auto* window = new CPlayersWindow("playersWindow");
    window->Init();
    AddChild(window);
    window->Show();
}

void CSceneTitle::OpenOptionsWindow()
{
    auto* window = new COptionsWindow("optionsWindow");
    window->Init(COptionsWindow::SOURCE_TITLE);
    AddChild(window);
    window->Show();
}

void CSceneTitle::OpenExtraWindow()
{
    auto* window = new CExtraWindow("extraWindow");
    window->Init();
    AddChild(window);
    window->Show();
}

void CSceneTitle::OpenChooseGameModeWindow()
{
    auto* window = new CChooseGameModeWindow("chooseGameModeWindow");
    window->Init();
    AddChild(window);
    window->Show();
}

void CSceneTitle::OpenExitConfirm()
{
    QOR::CStringTable& strings = QOR::g_Engine->m_StringTable;
    // DispatchEvent recognizes the answer by this box name, and only a confirmation from it quits
    // the game.
    auto* box = new CConfirmWindow("ExitConfirm");
    box->Init();
    box->SetContent(CConfirmWindow::MODE_QUESTION, strings.GetString("confirm_exit_title"),
                    strings.GetString("confirm_exit_description"));
    box->Show();
    AddChild(box);
}
} // namespace game

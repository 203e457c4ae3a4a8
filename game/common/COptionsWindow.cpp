/*
 * Shows the current player's settings in check boxes and sliders and carries changes back. OnShow
 * copies the state into the controls, so Init must have loaded the layout by then. DispatchEvent
 * routes what the controls report to OnCheck and OnSliderValue, which change the engine or the
 * level and the player together. OnHide saves the player, and OnHidden compares the relaxed mode
 * with that of the running level to decide on a restart.
 */
#include "common/COptionsWindow.h"

#include "common/CConfirmWindow.h"
#include "common/CCreditsWindow.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CSceneQuiltoraGame.h"

#include "QOR/core/Log.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CCheckBoxObject.h"
#include "QOR/gui/CCursorObject.h"
#include "QOR/gui/CSliderObject.h"

namespace game
{
namespace
{
const char* const kLayout = "xml/screens/common/window_options.xml";
const char* const kBackground = "background";
const char* const kFullscreen = "fullscreen";
const char* const kCustomCursor = "custom_cursor";
const char* const kLeftHand = "left_hand";
const char* const kWithoutTime = "without_time";
const char* const kSliderMusic = "slider_music";
const char* const kSliderSound = "slider_sound";

int CheckState(bool checked)
{
    return checked ? QOR::CCheckBoxObject::STATE_CLICKED : QOR::CCheckBoxObject::STATE_NORMAL;
}
} // namespace

void COptionsWindow::Init(int source)
{
    LoadLayout(kLayout);
    m_Source = source;
}

// Fills the controls in a fixed order and stops at the first check box the layout lacks, leaving
// those after it and both sliders as they were.
void COptionsWindow::OnShow()
{
    if (!GetChild(kBackground))
        return;
    QOR::CGameEngine& engine = *QOR::g_Engine;
    QOR::CBasePlayer* player = engine.m_PlayerManager.GetCurrentPlayer();
    quiltoras::CQuiltorasPlayer* game = quiltoras::GetCurrentPlayer();
    if (!player)
        return;

    auto* fullscreen = dynamic_cast<QOR::CCheckBoxObject*>(GetChild(kFullscreen));
    if (!fullscreen)
        return;
    // Read from the engine and not from the player, so the box shows the mode really in force.
    fullscreen->SetState(CheckState(engine.m_Fullscreen));
    auto* cursor = dynamic_cast<QOR::CCheckBoxObject*>(GetChild(kCustomCursor));
    if (!cursor)
        return;
    cursor->SetState(CheckState(player->m_CustomCursor));
    auto* leftHand = dynamic_cast<QOR::CCheckBoxObject*>(GetChild(kLeftHand));
    if (!leftHand)
        return;
    // Without a game player this box and the next one show as off.
    leftHand->SetState(CheckState(game && game->m_LeftHand));
    auto* withoutTime = dynamic_cast<QOR::CCheckBoxObject*>(GetChild(kWithoutTime));
    if (!withoutTime)
        return;
    withoutTime->SetState(CheckState(game && game->m_WithoutTime));

    auto* music = dynamic_cast<QOR::CSliderObject*>(GetChild(kSliderMusic));
    if (!music)
        return;
    m_Filling = true;
    // The player's volumes are a hundred times the slider's value: 70 becomes 0.7 here, and
    // OnSliderValue turns 0.7 back into 70.
    music->SetValue(player->m_MusicVolume / 100.0f);
    QOR::LogInfo("music %f", double(player->m_MusicVolume));
    auto* sound = dynamic_cast<QOR::CSliderObject*>(GetChild(kSliderSound));
    if (sound)
    {
        sound->SetValue(player->m_SoundVolume / 100.0f);
        QOR::LogInfo("sound %f", double(player->m_SoundVolume));
    }
    m_Filling = false;
}

void COptionsWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (!sender)
        return;
    const std::string& name = sender->GetName();
    switch (event.type)
    {
    case QOR::EVENT_CLICK:
        if (name == "close_btn")
            Hide();
        else if (name == "credits_btn")
            OpenCreditsWindow();
        break;
    case QOR::EVENT_CHECK_ON:
    case QOR::EVENT_CHECK_OFF:
        OnCheck(name, event.type == QOR::EVENT_CHECK_ON);
        break;
    case QOR::EVENT_SLIDER_VALUE:
        // For this event the data holds the address of a float; when it is zero the event is
        // dropped.
        if (event.data)
            OnSliderValue(name, *reinterpret_cast<const float*>(event.data));
        break;
    case QOR::EVENT_NAMED:
        if (name == kSliderSound)
            PlaySoundIfKnown("button_click");
        break;
    default:
        break;
    }
}

// Without a current player nothing is applied, not even the engine's full screen or the cursor.
// The left-hand and relaxed flags need a game player as well.
void COptionsWindow::OnCheck(const std::string& name, bool on)
{
    QOR::CGameEngine& engine = *QOR::g_Engine;
    QOR::CBasePlayer* player = engine.m_PlayerManager.GetCurrentPlayer();
    quiltoras::CQuiltorasPlayer* game = quiltoras::GetCurrentPlayer();
    if (!player)
        return;
    if (name == kFullscreen)
    {
        // Turning full screen off has its own path because the engine may refuse it.
        if (!on)
        {
            OnFullscreenOff();
            return;
        }
        engine.SetFullscreen(true);
        player->m_Fullscreen = true;
    }
    else if (name == kCustomCursor)
    {
        QOR::CCursorObject::Show(on);
        player->m_CustomCursor = on;
    }
    else if (name == kLeftHand && game)
    {
        game->m_LeftHand = on;
        engine.m_PlayerManager.SaveCurrent();
        // Only a window opened from a level passes the flag on to the running scene; opened from
        // the title it just stores it.
        if (m_Source == SOURCE_LEVEL && quiltoras::g_LevelScene)
            quiltoras::g_LevelScene->SetLeftHand(on);
    }
    else if (name == kWithoutTime && game)
        game->SetWithoutTime(on);
}

// Asks for a window, then reads the engine's state to learn whether it got one. After a refusal
// the player's flag is set to full screen, a message box gives the reason, and the check box,
// which the click has already switched off, is checked again.
void COptionsWindow::OnFullscreenOff()
{
    QOR::CGameEngine& engine = *QOR::g_Engine;
    // The engine refuses a window on a small desktop and stays in full
    // screen; its state afterwards is the answer.
    engine.SetFullscreen(false);
    if (!engine.m_Fullscreen)
    {
        if (QOR::CBasePlayer* player = engine.m_PlayerManager.GetCurrentPlayer())
            player->m_Fullscreen = false;
        return;
    }
    if (QOR::CBasePlayer* player = engine.m_PlayerManager.GetCurrentPlayer())
        player->m_Fullscreen = true;
    auto* box = new CConfirmWindow("ResolutionConfirm");
    box->Init();
    box->SetContent(CConfirmWindow::MODE_MESSAGE, engine.m_StringTable.GetString("warning_title"),
                    engine.m_StringTable.GetString("warning_resolution"));
    box->Show();
    AddChild(box);
    if (auto* fullscreen = dynamic_cast<QOR::CCheckBoxObject*>(GetChild(kFullscreen)))
        fullscreen->SetState(QOR::CCheckBoxObject::STATE_CLICKED);
}

// The engine's volume changes even when there is no player; only storing the value needs one.
void COptionsWindow::OnSliderValue(const std::string& name, float value)
{
    if (m_Filling)
        return;
    QOR::CGameEngine& engine = *QOR::g_Engine;
    QOR::CBasePlayer* player = engine.m_PlayerManager.GetCurrentPlayer();
    if (name == kSliderMusic)
    {
        engine.m_SoundManager.SetGroupVolume("music", value);
        if (player)
            player->m_MusicVolume = value * 100.0f;
    }
    else if (name == kSliderSound)
    {
        engine.m_SoundManager.SetGroupVolume("sounds", value);
        if (player)
            player->m_SoundVolume = value * 100.0f;
    }
}

void COptionsWindow::OnHide()
{
    // Most handlers change the player only in memory, so this one save covers them, instead of one
    // at each slider step.
    QOR::g_Engine->m_PlayerManager.SaveCurrent();
}

// Does nothing unless the window was opened from a level whose mode now differs from the player's
// flag. A timed level with the flag switched on restarts; switching the flag on and off again
// before closing leaves the two equal, and the level goes on.
void COptionsWindow::OnHidden()
{
    quiltoras::CSceneQuiltoraGame* level = quiltoras::g_LevelScene;
    quiltoras::CQuiltorasPlayer* game = quiltoras::GetCurrentPlayer();
    if (m_Source != SOURCE_LEVEL || !level || !game || level->IsTimeThrow() ||
        game->m_WithoutTime == level->IsRelaxed())
        return;
    // The level was started in the other mode: it starts again, behind its dark.
    if (QOR::CBaseObject* dark = level->GetDark())
    {
        // Made visible before the fade, since a hidden object would not show whatever its alpha.
        // The tween gets the restart as its callback and the level as the callback's data.
        dark->SetVisible(true);
        QOR::g_Engine->m_TweenManager.AddAlphaTween(dark, 255.0f, level->GetDarkTime(), 0.0f,
                                                    &quiltoras::CSceneQuiltoraGame::OnRestartLevel,
                                                    QOR::EASE_LINEAR, level);
    }
    else
        quiltoras::CSceneQuiltoraGame::OnRestartLevel(level);
    // The pause window that opened the options goes with its choice unmade.
    if (auto* opener = dynamic_cast<CGameWindow*>(GetParent()))
        opener->Hide();
}

void COptionsWindow::OpenCreditsWindow()
{
    auto* credits = new CCreditsWindow("creditsWindow");
    credits->Init();
    AddChild(credits);
    credits->Show();
}
} // namespace game

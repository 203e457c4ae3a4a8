/*
 * Adds the named show and hide sounds to the engine's window and lets a layout load without
 * renaming the window.
 */
#include "common/CGameWindow.h"

#include "QOR/engine/CGameEngine.h"

namespace game
{
void PlaySoundIfKnown(const std::string& name)
{
    if (!QOR::g_Engine)
        return;
    if (QOR::CSound* sound = QOR::g_Engine->m_SoundManager.GetSound(name))
        sound->Play();
}

void CGameWindow::Show()
{
    QOR::CWindowObject::Show();
    PlaySoundIfKnown("window_show");
}

void CGameWindow::Hide()
{
    if (GetState() == STATE_HIDING || GetState() == STATE_HIDDEN)
        return;
    QOR::CWindowObject::Hide();
    PlaySoundIfKnown("window_hide");
}

void CGameWindow::LoadLayout(const std::string& path)
{
    // Copied before the load, since the layout's root may replace the name, then put back.
    const std::string name = GetName();
    LoadFromFile(path);
    SetName(name);
}
} // namespace game

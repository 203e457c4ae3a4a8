/*
 * Plays, stops and looks up the four in-game music tracks, numbered 1 to 4 and registered in the
 * engine's sound manager as "in_game_1" to "in_game_4". The number 0 stands for no track. No state
 * is kept here: each query asks the sound manager again.
 */
#include "quiltoras/LevelStandIns.h"

#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/particles/CEmmiter.h"
#include "QOR/sound/CSound.h"

#include <cstdlib>

namespace quiltoras
{
bool ProfileLeftHand()
{
    return false;
}

bool ProfileWithoutTime()
{
    return false;
}

void SetupHintEmitter(const std::string& path, QOR::CEmmiter* emitter, QOR::CGraphicsObject* target)
{
    (void)path;
    if (!emitter)
        return;
    (void)target;
}

namespace
{
QOR::CSound* Track(int n)
{
    return QOR::g_Engine ? QOR::g_Engine->m_SoundManager.GetSound("in_game_" + std::to_string(n)) : nullptr;
}
} // namespace

int PlayRandomGameMusic(int previous)
{
    // The remainder plus one gives 1 to 4; the loop draws again until the number differs from
    // previous, so 3 is never followed by 3.
    int n = std::rand() % 4 + 1;
    while (previous != 0 && n == previous)
        n = std::rand() % 4 + 1;
    if (QOR::CSound* sound = Track(n))
        sound->Play();
    return n;
}

void StopGameMusic()
{
    for (int n = 1; n <= 4; ++n)
        if (QOR::g_Engine && QOR::g_Engine->m_SoundManager.IsPlaying("in_game_" + std::to_string(n)))
            QOR::g_Engine->m_SoundManager.Stop("in_game_" + std::to_string(n));
}

int GetPlayingGameMusic()
{
    for (int n = 1; n <= 4; ++n)
        if (IsGameMusicPlaying(n))
            return n;
    return 0;
}

bool IsGameMusicPlaying(int track)
{
    return QOR::g_Engine && Track(track) &&
           QOR::g_Engine->m_SoundManager.IsPlaying("in_game_" + std::to_string(track));
}
} // namespace quiltoras

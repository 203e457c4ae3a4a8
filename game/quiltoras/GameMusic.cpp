/*
 * Plays the in-game tracks through the engine's sound manager. No track number is remembered here,
 * so callers keep it and pass it back in.
 */
#include "quiltoras/GameMusic.h"

#include "QOR/engine/CGameEngine.h"

#include <cstdlib>
#include <string>

namespace quiltoras
{
namespace
{
QOR::CSound* Track(int n)
{
    if (!QOR::g_Engine)
        return nullptr;
    return QOR::g_Engine->m_SoundManager.GetSound("in_game_" + std::to_string(n));
}
} // namespace

int PlayRandomGameMusic(int previous)
{
    // Draws 1 to 4 and repeats while the result equals previous: after track 3, a drawn 3 is
    // thrown away and a 1 is kept.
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
        if (IsGameMusicPlaying(n))
            Track(n)->Stop();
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
    return Track(track) && QOR::g_Engine->m_SoundManager.IsPlaying("in_game_" + std::to_string(track));
}

int RenewGameMusic(int track)
{
    return IsGameMusicPlaying(track) ? track : PlayRandomGameMusic(track);
}
} // namespace quiltoras

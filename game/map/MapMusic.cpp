/*
 * Picks, finds and stops the in-game music. It keeps no record of the current track: sound names
 * are built from the track number and the sound manager is asked each time, so the caller has to
 * pass the previous track in.
 */
#include "map/MapMusic.h"

#include "QOR/engine/CGameEngine.h"

#include <cstdlib>
#include <string>

namespace game
{
namespace
{
const int kTrackCount = 4;

std::string TrackName(int track)
{
    return "in_game_" + std::to_string(track);
}
} // namespace

int PlayRandomGameMusic(int previous)
{
    int track = std::rand() % kTrackCount + 1;
    // With previous 2, a draw of 2 is repeated until 1, 3 or 4 comes up.
    while (previous != 0 && track == previous)
        track = std::rand() % kTrackCount + 1;
    QOR::CSoundManager& sounds = g_Engine->m_SoundManager;
    if (sounds.GetSound(TrackName(track)))
        sounds.Play(TrackName(track));
    return track;
}

void StopGameMusic()
{
    QOR::CSoundManager& sounds = g_Engine->m_SoundManager;
    for (int track = 1; track <= kTrackCount; ++track)
        if (IsGameMusicPlaying(track))
            sounds.Stop(TrackName(track));
}

int GetPlayingGameMusic()
{
    for (int track = 1; track <= kTrackCount; ++track)
        if (IsGameMusicPlaying(track))
            return track;
    return 0;
}

bool IsGameMusicPlaying(int track)
{
    QOR::CSoundManager& sounds = g_Engine->m_SoundManager;
    return sounds.GetSound(TrackName(track)) && sounds.IsPlaying(TrackName(track));
}
} // namespace game

#pragma once

namespace game
{
// The four in-game tracks "in_game_1".."in_game_4", rotated at random.
// Returns the track started (1-4), never `previous` unless it is 0.
int PlayRandomGameMusic(int previous);
void StopGameMusic();
// The first playing track, 0 when none plays.
int GetPlayingGameMusic();
bool IsGameMusicPlaying(int track);
} // namespace game

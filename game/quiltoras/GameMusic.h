#pragma once

namespace quiltoras
{
// The four in-game tracks "in_game_1".."in_game_4", rotated at random. A
// track counts as playing while its source plays.

// Starts a random track other than previous (any when previous is 0) and
// returns its number, also when the sound list lacks it.
int PlayRandomGameMusic(int previous);
void StopGameMusic();
// The first track playing, 0 when none.
int GetPlayingGameMusic();
bool IsGameMusicPlaying(int track);
// The level scene's renewal: track while it plays, else a new, different one.
int RenewGameMusic(int track);
} // namespace quiltoras

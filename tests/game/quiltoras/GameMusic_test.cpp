// The in-game tracks rotate: a new track is never the one that just ended,
// and a track ends (none of them loops).
#include "QOR/sound/CSound.h"
#include "quiltoras/GameMusic.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace
{
using qortest::GameHarness;

TEST(GameMusic, ANewTrackIsNeverTheOneThatJustEnded)
{
    GameHarness game;
    game.Start();
    for (int previous = 1; previous <= 4; ++previous)
    {
        // Collects the different tracks chosen after this previous one. The fixed seeds make the
        // choices repeatable.
        std::set<int> seen;
        for (int seed = 0; seed < 24; ++seed)
        {
            std::srand(unsigned(seed));
            const int n = quiltoras::PlayRandomGameMusic(previous);
            EXPECT_NE(n, previous);
            seen.insert(n);
            // Each chosen track is stopped before the next choice, so no track from an earlier
            // seed is left playing.
            quiltoras::StopGameMusic();
        }
        // Four tracks less the previous one leave three; after track 2, for example, the set must
        // be 1, 3 and 4.
        EXPECT_EQ(seen.size(), 3u) << "every other track comes up";
    }
    // A previous track of 0 matches none of the four, so nothing is excluded and all of them must
    // come up.
    std::set<int> any;
    for (int seed = 0; seed < 24; ++seed)
    {
        std::srand(unsigned(seed));
        any.insert(quiltoras::PlayRandomGameMusic(0));
        quiltoras::StopGameMusic();
    }
    EXPECT_EQ(any.size(), 4u);
}

TEST(GameMusic, PlayingTrackIsSeenStoppedAndRenewedWhenItEnds)
{
    GameHarness game;
    game.Start();
    for (int n = 1; n <= 4; ++n)
    {
        QOR::CSound* sound = game.Engine().m_SoundManager.GetSound("in_game_" + std::to_string(n));
        ASSERT_NE(sound, nullptr);
        EXPECT_FALSE(sound->IsLooped()) << "a looped track never ends, so the tracks never rotate";
    }
    const int track = quiltoras::PlayRandomGameMusic(0);
    EXPECT_TRUE(quiltoras::IsGameMusicPlaying(track));
    EXPECT_EQ(quiltoras::GetPlayingGameMusic(), track);
    EXPECT_EQ(quiltoras::RenewGameMusic(track), track) << "still playing: kept";
    quiltoras::StopGameMusic();
    EXPECT_EQ(quiltoras::GetPlayingGameMusic(), 0);
    // Only tracks 1 to 4 are used here, so 5 stands for an unknown number, which must read as not
    // playing.
    EXPECT_FALSE(quiltoras::IsGameMusicPlaying(5));
    // With the music stopped, renewing treats the old track as ended and starts a different one.
    const int next = quiltoras::RenewGameMusic(track);
    EXPECT_NE(next, track);
    EXPECT_TRUE(quiltoras::IsGameMusicPlaying(next));
    quiltoras::StopGameMusic();
}
} // namespace

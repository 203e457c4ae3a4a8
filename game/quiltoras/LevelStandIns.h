#pragma once
// Stand-ins for the profile record, the hint emitter set-up and the in-game
// music until their own classes land; the level scene only reads and fills
// these.
#include <string>

namespace QOR
{
class CEmmiter;
class CGraphicsObject;
} // namespace QOR

namespace quiltoras
{
class CLevelResult
{
public:
    virtual ~CLevelResult() = default;
    int m_Level = 0;
    int m_Stars = 0;
    int m_Time = 0;
    int m_Hints = 0;
    int m_Mistakes = 0;
    int m_Placed = 0;
    int m_CurrentRun = 0;
    int m_LongestRun = 0;
    bool m_LeftHand = false;
};

// The current profile's options (the default profile's when none is chosen).
bool ProfileLeftHand();
bool ProfileWithoutTime();

void SetupHintEmitter(const std::string& path, QOR::CEmmiter* emitter, QOR::CGraphicsObject* target);
int PlayRandomGameMusic(int previous);
void StopGameMusic();
int GetPlayingGameMusic();
bool IsGameMusicPlaying(int track);
} // namespace quiltoras

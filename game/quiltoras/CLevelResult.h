#pragma once

namespace quiltoras
{
// The counters of one play of a level; as stored in a profile, the bests of
// that level (stars 0 = never completed, time 0 = none yet). placed, the
// current run and the longest run are never written to the profile file.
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
} // namespace quiltoras

#pragma once
#include <AL/al.h>

namespace QOR
{
// alGetSourcei leaves its output untouched when there is no current context
// or the name is bad, so every read starts from a known value.
inline ALint GetSourceInt(ALuint source, ALenum param)
{
    ALint value = 0;
    if (source != 0)
        alGetSourcei(source, param, &value);
    return value;
}

inline bool IsSourcePlaying(ALuint source)
{
    return GetSourceInt(source, AL_SOURCE_STATE) == AL_PLAYING;
}
} // namespace QOR

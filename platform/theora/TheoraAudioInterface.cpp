/*
 * Stores a clip's sound format for interfaces that derive from it.
 */
#include "theora/TheoraAudioInterface.h"

TheoraAudioInterface::TheoraAudioInterface(TheoraVideoClip* owner, int nChannels, int freq)
    : mNumChannels(nChannels), mFreq(freq), mClip(owner)
{
}

TheoraAudioInterface::~TheoraAudioInterface() = default;

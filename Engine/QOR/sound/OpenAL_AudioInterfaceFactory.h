#pragma once
#include "theora/TheoraAudioInterfaceFactory.h"

namespace QOR
{
// Makes the OpenAL sound output of each clip that carries sound, once a
// factory is installed in the video manager (the game installs none).
class OpenAL_AudioInterfaceFactory : public TheoraAudioInterfaceFactory
{
public:
    TheoraAudioInterface* createInstance(TheoraVideoClip* owner, int nChannels, int freq) override;
};
} // namespace QOR

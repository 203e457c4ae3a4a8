#pragma once

class TheoraVideoClip;
class TheoraAudioInterface;

// Makes the audio interface of a clip that carries sound. A factory installed
// in the video manager stays owned by whoever installed it.
class TheoraAudioInterfaceFactory
{
public:
    virtual ~TheoraAudioInterfaceFactory();
    // The returned interface is owned by the clip and deleted with it.
    virtual TheoraAudioInterface* createInstance(TheoraVideoClip* owner, int nChannels, int freq) = 0;
};

#pragma once

#include "theora/TheoraAudioInterfaceFactory.h"

class TheoraVideoClip;

// Receives the decoded sound of one clip. The clip owns its audio interface
// and deletes it before it goes itself. An interface that also drives the
// clip's clock derives from TheoraTimer as well and installs itself with
// TheoraVideoClip::setTimer.
class TheoraAudioInterface
{
public:
    TheoraAudioInterface(TheoraVideoClip* owner, int nChannels, int freq);
    virtual ~TheoraAudioInterface();

    // samples: interleaved floats in [-1, 1]; count: the number of floats
    // (frames x channels). Called on the decoding worker thread.
    virtual void insertData(float* samples, int count) = 0;

    TheoraVideoClip* getClip() const { return mClip; }
    int getNumChannels() const { return mNumChannels; }
    int getFrequency() const { return mFreq; }

protected:
    // A derived interface may lower the channel count it handles.
    int mNumChannels;
    int mFreq;
    TheoraVideoClip* mClip;
};

/*
 * Creates a new OpenAL sound output for each call; the clip it is made for owns and deletes it.
 */
#include "QOR/sound/OpenAL_AudioInterfaceFactory.h"

#include "QOR/sound/OpenAL_AudioInterface.h"

namespace QOR
{
TheoraAudioInterface* OpenAL_AudioInterfaceFactory::createInstance(TheoraVideoClip* owner, int nChannels,
                                                                   int freq)
{
    return new OpenAL_AudioInterface(owner, nChannels, freq);
}
} // namespace QOR

#pragma once
#include "QOR/resource/IResource.h"

namespace QOR
{
// The bytes of an Ogg Vorbis file; the sound code decodes them.
class COGGResource : public IResource
{
};
} // namespace QOR

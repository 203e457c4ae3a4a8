/*
 * Lets the vorbisfile decoder read an Ogg file held in memory as if it were an open stream. The
 * callbacks share one OggMemorySource: read and seek move its position and tell reports it. Both
 * movers keep the position between the start and the end of the data, which the subtraction in
 * OggMemoryRead relies on.
 */
#include "QOR/sound/OggMemorySource.h"

#include <cstdio>
#include <cstring>

namespace QOR
{
size_t OggMemoryRead(void* buffer, size_t size, size_t count, void* source)
{
    auto* memory = static_cast<OggMemorySource*>(source);
    const size_t left = memory->size - size_t(memory->position - memory->start);
    size_t wanted = 0;
    // A request too large for size_t is treated as a request for all that is left.
    if (__builtin_mul_overflow(size, count, &wanted))
        wanted = left;
    const size_t copied = wanted < left ? wanted : left;
    if (copied > 0)
        std::memcpy(buffer, memory->position, copied);
    memory->position += copied;
    return copied;
}

int OggMemorySeek(void* source, ogg_int64_t offset, int origin)
{
    auto* memory = static_cast<OggMemorySource*>(source);
    ogg_int64_t base = 0;
    switch (origin)
    {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = ogg_int64_t(memory->position - memory->start);
        break;
    case SEEK_END:
        base = ogg_int64_t(memory->size);
        break;
    default:
        return -1;
    }
    ogg_int64_t target = 0;
    const bool overflow = __builtin_add_overflow(base, offset, &target);
    // With 100 bytes, SEEK_END and -30 give 70. From position 70, SEEK_CUR and 40 give 110, so the
    // position stops at 100 and the result is -1.
    if (overflow ? offset < 0 : target < 0)
    {
        memory->position = memory->start;
        return -1;
    }
    if (overflow || target > ogg_int64_t(memory->size))
    {
        memory->position = memory->start + memory->size;
        return -1;
    }
    memory->position = memory->start + target;
    return 0;
}

int OggMemoryClose(void*)
{
    // Nothing to close, as the bytes are not owned.
    return 0;
}

long OggMemoryTell(void* source)
{
    auto* memory = static_cast<OggMemorySource*>(source);
    return long(memory->position - memory->start);
}

ov_callbacks GetOggMemoryCallbacks()
{
    ov_callbacks callbacks;
    callbacks.read_func = OggMemoryRead;
    callbacks.seek_func = OggMemorySeek;
    callbacks.close_func = OggMemoryClose;
    callbacks.tell_func = OggMemoryTell;
    return callbacks;
}
} // namespace QOR

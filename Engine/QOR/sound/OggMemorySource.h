#pragma once
#include <cstddef>
// vorbisfile.h otherwise defines unused static callback tables in every includer.
#ifndef OV_EXCLUDE_STATIC_CALLBACKS
#define OV_EXCLUDE_STATIC_CALLBACKS
#endif
#include <vorbis/vorbisfile.h>

namespace QOR
{
// The decoder's view of an Ogg file held in memory. The bytes are not owned:
// they must outlive every decoder opened on this source.
struct OggMemorySource
{
    const unsigned char* position = nullptr;
    const unsigned char* start = nullptr;
    size_t size = 0;

    void Reset(const unsigned char* data, size_t bytes)
    {
        start = data;
        position = data;
        size = bytes;
    }
};

// The four callbacks handed to ov_open_callbacks; the data source argument is
// an OggMemorySource. Seek takes the origins of fseek, SEEK_END counting an
// offset that is normally negative from the end; a target outside the data is
// clamped to its nearest end and reported as -1.
size_t OggMemoryRead(void* buffer, size_t size, size_t count, void* source);
int OggMemorySeek(void* source, ogg_int64_t offset, int origin);
int OggMemoryClose(void* source);
long OggMemoryTell(void* source);
ov_callbacks GetOggMemoryCallbacks();
} // namespace QOR

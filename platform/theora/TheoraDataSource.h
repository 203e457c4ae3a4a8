#pragma once

#include <string>

// Where a clip's Ogg bytes come from. Ownership passes to the clip when it is
// created (or the source is deleted when creation fails). After creation the
// source is used from the decoding worker thread only.
class TheoraDataSource
{
public:
    virtual ~TheoraDataSource();

    // Copies up to nBytes from the current position; returns the number
    // copied, 0 at the end.
    virtual int read(void* output, int nBytes) = 0;
    // A description for diagnostics.
    virtual std::string repr() = 0;
    virtual void seek(unsigned long byteIndex) = 0;
    virtual unsigned long size() = 0;
    virtual unsigned long tell() = 0;
};

#pragma once
#include <cstddef>
#include <string>

namespace pugi
{
class xml_document;
}

namespace QOR
{
// Bytes of one file as the sound code reads them.
struct SoundFileBytes
{
    const unsigned char* data = nullptr;
    size_t size = 0;
};

// Where the sound manager takes its files: the engine's resource cache in the
// game, a table in memory in tests. Called from the loader thread.
class ISoundFileSource
{
public:
    virtual ~ISoundFileSource() = default;
    // The bytes of an Ogg file. The reference taken is never given back: a
    // sound decodes from these bytes for the life of the process. Empty when
    // the file is missing.
    virtual SoundFileBytes TakeOgg(const std::string& path) = 0;
    // The parsed sound list (possibly empty when unreadable), or null; each
    // document returned is handed back once through ReleaseXml.
    virtual const pugi::xml_document* TakeXml(const std::string& path) = 0;
    virtual void ReleaseXml(const pugi::xml_document* document) = 0;
};
} // namespace QOR

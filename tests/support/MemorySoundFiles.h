#pragma once
#include "QOR/sound/ISoundFileSource.h"

#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace qortest
{
// Files for a sound manager from a table in memory. Bytes handed out stay
// valid for the life of this object, so it must outlive the manager's sounds.
class MemorySoundFiles : public QOR::ISoundFileSource
{
public:
    void Add(const std::string& path, std::vector<unsigned char> bytes);
    void Add(const std::string& path, const std::string& text);

    QOR::SoundFileBytes TakeOgg(const std::string& path) override;
    const pugi::xml_document* TakeXml(const std::string& path) override;
    void ReleaseXml(const pugi::xml_document* document) override;

    int OutstandingXml() const { return m_OutstandingXml; }

private:
    std::map<std::string, std::vector<unsigned char>> m_Files;
    std::vector<std::unique_ptr<pugi::xml_document>> m_Documents;
    int m_OutstandingXml = 0;
};
} // namespace qortest

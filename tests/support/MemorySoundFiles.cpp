/*
 * Serves sound files from a map of paths to bytes: TakeOgg lends a view into the stored bytes,
 * while TakeXml parses a new document on each call.
 */
#include "support/MemorySoundFiles.h"

namespace qortest
{
void MemorySoundFiles::Add(const std::string& path, std::vector<unsigned char> bytes)
{
    // Adding a path again replaces its bytes, so do it before TakeOgg lends them.
    m_Files[path] = std::move(bytes);
}

void MemorySoundFiles::Add(const std::string& path, const std::string& text)
{
    m_Files[path] = std::vector<unsigned char>(text.begin(), text.end());
}

QOR::SoundFileBytes MemorySoundFiles::TakeOgg(const std::string& path)
{
    auto found = m_Files.find(path);
    if (found == m_Files.end())
        return {};
    return {found->second.data(), found->second.size()};
}

const pugi::xml_document* MemorySoundFiles::TakeXml(const std::string& path)
{
    auto found = m_Files.find(path);
    if (found == m_Files.end())
        return nullptr;
    auto document = std::make_unique<pugi::xml_document>();
    document->load_buffer(found->second.data(), found->second.size());
    // Held by pointer, so a document's address survives the vector growing.
    m_Documents.push_back(std::move(document));
    ++m_OutstandingXml;
    return m_Documents.back().get();
}

void MemorySoundFiles::ReleaseXml(const pugi::xml_document*)
{
    // Only the count drops; the document itself stays in m_Documents.
    --m_OutstandingXml;
}
} // namespace qortest

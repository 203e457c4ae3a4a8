/*
 * Reads a file through IResource::Load and parses its bytes with pugixml, emptying the document
 * first so that a failed load leaves no earlier content.
 */
#include "QOR/resource/CXMLResource.h"

namespace QOR
{
bool CXMLResource::Load(const std::string& path)
{
    m_Document.reset();
    if (!IResource::Load(path))
        return false;
    if (m_Document.load_buffer(m_Data.get(), m_Size))
        return true;
    m_Document.reset();
    return false;
}
} // namespace QOR

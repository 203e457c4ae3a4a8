#pragma once
#include "QOR/resource/IResource.h"

#include <pugixml.hpp>

namespace QOR
{
// A parsed XML file. The document is empty when the file is missing or
// malformed (nothing of a partial parse is kept); the raw bytes stay as well.
class CXMLResource : public IResource
{
public:
    bool Load(const std::string& path) override;

    pugi::xml_document& GetDocument() { return m_Document; }
    pugi::xml_node GetRoot() const { return m_Document.document_element(); }

    pugi::xml_document m_Document;
};
} // namespace QOR

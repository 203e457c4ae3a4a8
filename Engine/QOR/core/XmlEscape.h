#pragma once
// Header-only on purpose: the data tools and the archive packer write XML too
// and use it without linking the engine.
#include <string>

namespace QOR
{
// The text made safe for XML text and attribute values alike.
inline std::string EscapeXml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}
} // namespace QOR

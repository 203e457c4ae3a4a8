#pragma once
#include <pugixml.hpp>

#include <string>

namespace QOR
{
// The text pugixml's default writer makes: the declaration line, one element
// per line, a tab per level.
std::string DocumentToText(const pugi::xml_document& document);

// True only when the whole text parsed; a document that parsed part of the
// way (pugixml keeps what came before the error) is left in `document` for
// callers that only want to salvage a name, but counts as damaged.
bool ParseDocument(const std::string& bytes, pugi::xml_document& document);

// "%g" without the locale: 50 gives "50", 33.5 gives "33.5".
std::string FormatVolume(float value);
// A decimal number as "%g" wrote it; 0 for an empty, unreadable or non-finite text.
float ParseVolume(const char* text);
// A base-10 integer; 0 for an empty or unreadable text, INT_MIN/INT_MAX past the range.
int ParseDecimal(const char* text);

// "current_player" of the first element of "players.dat"; 0 when missing.
// The "pending" attribute, when asked for, is the list of a change of the
// profile set not yet carried out (empty when there is none).
// False when the text is not a whole XML document.
bool ParsePlayersFile(const std::string& bytes, int& current, std::string* pending = nullptr);
// Without a pending list the document holds "current_player" alone.
std::string MakePlayersFile(int current, const std::string& pending = std::string());
} // namespace QOR

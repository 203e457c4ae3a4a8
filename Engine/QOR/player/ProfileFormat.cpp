/*
 * Turns profile XML and the numbers in it into text and back. Numbers go through std::to_chars and
 * std::from_chars, which ignore the locale, so a file written under one locale reads the same
 * under another. An unreadable number becomes 0 rather than an error; only a document that does
 * not parse makes ParsePlayersFile fail.
 */
#include "QOR/player/ProfileFormat.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <sstream>

namespace QOR
{
namespace
{
// std::from_chars accepts neither leading blanks nor a plus sign, so both are skipped here: "
// +12" goes on as "12".
const char* SkipBlanksAndPlus(const char* text, const char* end, bool allowPlus)
{
    while (text < end && (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r'))
        ++text;
    if (allowPlus && text < end && *text == '+')
        ++text;
    return text;
}
} // namespace

std::string DocumentToText(const pugi::xml_document& document)
{
    std::ostringstream out;
    document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

bool ParseDocument(const std::string& bytes, pugi::xml_document& document)
{
    pugi::xml_parse_result result = document.load_buffer(bytes.data(), bytes.size());
    return bool(result);
}

std::string FormatVolume(float value)
{
    char buffer[64];
    // Six significant digits: 33.3333333 gives "33.3333" and 1234567 gives "1.23457e+06".
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::general, 6);
    if (error != std::errc())
        return "0";
    return std::string(buffer, end);
}

float ParseVolume(const char* text)
{
    if (!text)
        return 0.0f;
    const char* end = text + std::strlen(text);
    const char* start = SkipBlanksAndPlus(text, end, true);
    float value = 0.0f;
    auto [stop, error] = std::from_chars(start, end, value);
    (void)stop;
    // "nan" and "inf" parse, but no volume can use them.
    return error == std::errc() && std::isfinite(value) ? value : 0.0f;
}

int ParseDecimal(const char* text)
{
    if (!text)
        return 0;
    const char* end = text + std::strlen(text);
    const char* start = SkipBlanksAndPlus(text, end, true);
    int value = 0;
    auto [stop, error] = std::from_chars(start, end, value, 10);
    (void)stop;
    // from_chars leaves `value` at 0 here, so the sign picks the limit: "99999999999" gives
    // INT_MAX.
    if (error == std::errc::result_out_of_range)
        return *start == '-' ? INT_MIN : INT_MAX; // as strtol would, so it stays out of any range
    return error == std::errc() ? value : 0;
}

bool ParsePlayersFile(const std::string& bytes, int& current, std::string* pending)
{
    pugi::xml_document document;
    // On failure neither `current` nor `pending` is touched.
    if (!ParseDocument(bytes, document))
        return false;
    pugi::xml_node first = document.first_child();
    while (first && first.type() != pugi::node_element)
        first = first.next_sibling();
    // For a missing attribute pugixml returns an empty string, which ParseDecimal reads as 0.
    current = ParseDecimal(first.attribute("current_player").value());
    if (pending)
        *pending = first.attribute("pending").value();
    return true;
}

std::string MakePlayersFile(int current, const std::string& pending)
{
    pugi::xml_document document;
    pugi::xml_node config = document.append_child("config");
    config.append_attribute("current_player").set_value(std::to_string(current).c_str());
    if (!pending.empty())
        config.append_attribute("pending").set_value(pending.c_str());
    return DocumentToText(document);
}
} // namespace QOR

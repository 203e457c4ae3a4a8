/*
 * Writes a profile's engine settings as XML and reads them back. Save and Load rely on the same
 * element names under "system", each with its text in a "value" attribute, so a name has to change
 * in both. ReadProfileName shares ReadName with Load, so a name rescued from a damaged file obeys
 * the same length limit.
 */
#include "QOR/player/CBasePlayer.h"

#include "QOR/core/StringUtils.h"
#include "QOR/player/PlayerName.h"
#include "QOR/player/ProfileFormat.h"

#include <algorithm>

namespace QOR
{
namespace
{
void AddValue(pugi::xml_node parent, const char* name, const std::string& value)
{
    parent.append_child(name).append_attribute("value").set_value(value.c_str());
}

void AddBool(pugi::xml_node parent, const char* name, bool value)
{
    AddValue(parent, name, value ? "true" : "false");
}

std::wstring ReadName(pugi::xml_node node)
{
    // The cut comes after the conversion, so the limit counts wide characters and not UTF-8 bytes.
    std::wstring name = Utf8ToWide(node.attribute("value").value());
    if (name.size() > kMaxPlayerNameLength)
        name.resize(kMaxPlayerNameLength);
    return name;
}

// The range the options window's sliders cover.
float ReadVolume(pugi::xml_node node)
{
    return std::clamp(ParseVolume(node.attribute("value").value()), 0.0f, 100.0f);
}
} // namespace

void CBasePlayer::Reset()
{
    m_Created = true;
    m_Fullscreen = true;
    m_SoundVolume = 50.0f;
    m_MusicVolume = 50.0f;
    m_CustomCursor = true;
}

void CBasePlayer::Save(pugi::xml_node document)
{
    // Appends without looking for an existing "system", while Load reads the first one, so the
    // document passed in should not hold one yet.
    pugi::xml_node system = document.append_child("system");
    AddValue(system, "name", WideToUtf8(m_Name));
    AddBool(system, "created", m_Created);
    AddBool(system, "fullscreen", m_Fullscreen);
    AddValue(system, "sound_volume", FormatVolume(m_SoundVolume));
    AddValue(system, "music_volume", FormatVolume(m_MusicVolume));
    AddBool(system, "custom_cursor", m_CustomCursor);
}

void CBasePlayer::Load(pugi::xml_node document)
{
    pugi::xml_node system = document.child("system");
    m_Name = ReadName(system.child("name"));
    m_Created = system.child("created").attribute("value").as_bool();
    m_Fullscreen = system.child("fullscreen").attribute("value").as_bool();
    m_SoundVolume = ReadVolume(system.child("sound_volume"));
    m_MusicVolume = ReadVolume(system.child("music_volume"));
    m_CustomCursor = system.child("custom_cursor").attribute("value").as_bool();
}

bool ReadProfileName(pugi::xml_node document, std::wstring& name)
{
    pugi::xml_node node = document.child("system").child("name");
    // Without the element, name keeps what the caller had in it; an element with an empty value
    // gives an empty name and true.
    if (!node)
        return false;
    name = ReadName(node);
    return true;
}
} // namespace QOR

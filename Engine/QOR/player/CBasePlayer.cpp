#include "QOR/player/CBasePlayer.h"

#include "QOR/core/StringUtils.h"
#include "QOR/player/ProfileFormat.h"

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
    m_Name = Utf8ToWide(system.child("name").attribute("value").value());
    m_Created = system.child("created").attribute("value").as_bool();
    m_Fullscreen = system.child("fullscreen").attribute("value").as_bool();
    m_SoundVolume = ParseVolume(system.child("sound_volume").attribute("value").value());
    m_MusicVolume = ParseVolume(system.child("music_volume").attribute("value").value());
    m_CustomCursor = system.child("custom_cursor").attribute("value").as_bool();
}

bool ReadProfileName(pugi::xml_node document, std::wstring& name)
{
    pugi::xml_node node = document.child("system").child("name");
    if (!node)
        return false;
    name = Utf8ToWide(node.attribute("value").value());
    return true;
}
} // namespace QOR

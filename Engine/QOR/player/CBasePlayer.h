#pragma once
#include <pugixml.hpp>

#include <string>

namespace QOR
{
// One player profile: the engine's settings, written as the "system" element
// of the profile file. The game's profile derives from it and writes its own
// "game" element after "system" by overriding Save and Load (calling these
// first) and fills LoadDescriptions.
class CBasePlayer
{
public:
    CBasePlayer() = default;
    virtual ~CBasePlayer() = default;

    // A fresh profile's settings; the name and the corrupted flag are kept.
    virtual void Reset();
    // Appends "system" at the top level of the document.
    virtual void Save(pugi::xml_node document);
    // Reads the top-level "system"; whatever is missing reads as false, 0 or empty.
    virtual void Load(pugi::xml_node document);
    virtual void LoadDescriptions() {}
    virtual int GetVersion() const { return 35; }

    void SetName(const std::wstring& name) { m_Name = name; }
    std::wstring GetName() const { return m_Name; }

    bool m_Created = false;
    // Its file did not match its size record at the last load.
    bool m_Corrupted = false;
    std::wstring m_FilePath;
    std::wstring m_Name = L"Player";
    // Slot position 0-7; -1 for the default profile.
    int m_Index = 0;
    bool m_Fullscreen = false;
    float m_SoundVolume = 0.0f;
    float m_MusicVolume = 0.0f;
    bool m_CustomCursor = false;
};

// The name of a profile file that is too damaged to load: the "value" of
// "system"/"name" when present, even in a document that parsed only in part.
bool ReadProfileName(pugi::xml_node document, std::wstring& name);
} // namespace QOR

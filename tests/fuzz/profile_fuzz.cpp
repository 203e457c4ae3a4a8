// Feeds the profile readers arbitrary bytes. The first byte picks the reader:
// even for "players.dat" (with its list of a pending change), odd for a
// profile document. A profile that loads
// must also come back the same after being written by our own writer, or a
// name the player typed could make a file the game cannot read again.
#include "FuzzStartUp.h"
#include "QOR/player/CBasePlayer.h"
#include "QOR/player/CProfileSetFiles.h"
#include "QOR/player/ProfileFiles.h"
#include "QOR/player/ProfileFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::FuzzStartUp();
    if (size == 0)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0)
    {
        int current = 0;
        std::string pending;
        QOR::ParsePlayersFile(bytes, current, &pending);
        QOR::DecodeSizeRecord(bytes);
        // A list that decodes must come back the same from our own encoder.
        if (auto list = QOR::DecodePendingList(pending, 8))
            if (QOR::DecodePendingList(QOR::EncodePendingList(*list), 8)->size() != list->size())
                std::abort();
        return 0;
    }

    pugi::xml_document document;
    QOR::CBasePlayer player;
    if (!QOR::ParseDocument(bytes, document))
    {
        std::wstring name;
        QOR::ReadProfileName(document, name);
        return 0;
    }
    player.Load(document);

    pugi::xml_document written;
    player.Save(written);
    std::string text = QOR::DocumentToText(written);
    pugi::xml_document reread;
    if (!QOR::ParseDocument(text, reread))
        std::abort();
    QOR::CBasePlayer again;
    again.Load(reread);
    if (again.GetName() != player.GetName() || again.m_Created != player.m_Created ||
        again.m_Fullscreen != player.m_Fullscreen || again.m_CustomCursor != player.m_CustomCursor ||
        QOR::FormatVolume(again.m_SoundVolume) != QOR::FormatVolume(player.m_SoundVolume) ||
        QOR::FormatVolume(again.m_MusicVolume) != QOR::FormatVolume(player.m_MusicVolume))
        std::abort();
    return 0;
}

// Feeds the game's part of a profile (the "game" element beside "system")
// arbitrary documents, then merges a level's result into it. Whatever a
// profile holds must come back the same after our own writer has written it,
// or a save would lose what was read.
#include "GameFuzz.h"
#include "QOR/player/ProfileFormat.h"
#include "quiltoras/CQuiltorasPlayer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::GameFuzz::Get();
    pugi::xml_document document;
    if (!QOR::ParseDocument(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    quiltoras::CQuiltorasPlayer player;
    player.Load(document);
    // A level played on top of what was read, as the next level end merges it.
    quiltoras::CLevelResult result;
    result.m_Level = 1;
    result.m_Stars = 2;
    result.m_Time = 40;
    result.m_Hints = 2;
    result.m_Placed = 6;
    result.m_LongestRun = 3;
    player.SetLevelResult(result);
    player.CheckTrophyGive();
    player.GetFirstOpenLevel();
    player.IsAllLevelsComplete();

    pugi::xml_document written;
    player.Save(written);
    const std::string text = QOR::DocumentToText(written);
    pugi::xml_document reread;
    if (!QOR::ParseDocument(text, reread))
        std::abort();
    quiltoras::CQuiltorasPlayer again;
    again.Load(reread);
    pugi::xml_document rewritten;
    again.Save(rewritten);
    if (QOR::DocumentToText(rewritten) != text)
        std::abort();
    return 0;
}

#pragma once
#include "QOR/player/CSaveFileIO.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QOR
{
// The save folder's files, changed as one step whatever the moment of a crash.
//
// "players.dat" is the file that commits. A change first writes each new
// profile pair beside its final names ("player_N.dat.tmp" and
// "player_N.dat.size.tmp", synced), then replaces "players.dat" (through its
// own ".tmp") with one holding the new current index and, in the attribute
// "pending", the list of pairs to put in place and ".dat" files to remove.
// That rename is the one moment the change happens: a crash before it leaves
// the old set, whose temporary files the next start drops; a crash after it
// leaves the list, which the next start carries out again (every entry can be
// done twice). Once the list is carried out "players.dat" is written again
// without it, so between changes the folder holds the plain pairs and a
// "players.dat" with "current_player" alone, which older builds read as well.
// "players.dat" commits because every change of the set touches it anyway
// (the current index lives there), and a set change spans several pairs, so
// no single pair could commit it.
//
// Main thread only. The file layer must outlive this object's use of it.
class CProfileSetFiles
{
public:
    struct Write
    {
        int position;
        std::string text;
    };
    struct PendingEntry
    {
        int position;
        bool remove;   // remove the ".dat"; otherwise put the pair in place
        uint32_t size; // the ".dat" length for a pair
    };
    using PendingList = std::vector<PendingEntry>;

    explicit CProfileSetFiles(CSaveFileIO& io) : m_IO(&io) {}

    void SetFileIO(CSaveFileIO& io) { m_IO = &io; }
    // A folder ending in "/", or empty: then nothing is read or written.
    void SetFolder(const std::wstring& folder) { m_Folder = folder; }
    std::wstring GetPlayersPath() const { return m_Folder + L"players.dat"; }
    std::wstring GetSlotPath(int position) const;

    // Puts every text of `writes` in place as its position's pair, removes
    // the ".dat" of each position in `removes` (the ".size" records stay) and
    // records `current`, as one step. False, after saying which file failed,
    // when the change could not be made (nothing changed on disk) or was made
    // but not wholly carried out (the next start finishes it).
    bool Commit(int current, const std::vector<Write>& writes, const std::vector<int>& removes);

    // At start, before any profile is read: carries out a change that was
    // committed but cut off, and drops the temporary files of one that never
    // reached its commit.
    void Recover(int slotCount);

private:
    // True when every entry was carried out; the rest are kept for a retry.
    bool Carry(const PendingList& list);
    bool CarryEntry(const PendingEntry& entry);
    void DropTemps(int position);
    void FinishLegacyPair(int position);

    CSaveFileIO* m_IO;
    std::wstring m_Folder;
    // Entries of a committed change that could not be carried out yet.
    PendingList m_Unfinished;
};

std::string EncodePendingList(const CProfileSetFiles::PendingList& list);
// Nothing when any entry is malformed or names a position outside 0..slotCount-1.
std::optional<CProfileSetFiles::PendingList> DecodePendingList(const std::string& text, int slotCount);
} // namespace QOR

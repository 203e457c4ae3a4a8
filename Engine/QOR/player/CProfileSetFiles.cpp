/*
 * Changes several profile files as one step, using "players.dat" as a journal. Commit stages the
 * new texts as temporary files, writes "players.dat" with an encoded list of pending entries, and
 * then has Carry and CarryEntry do the moves and deletions. Recover reads that list back at start
 * and sends it down the same path, so CarryEntry has to cope with an entry that is already half or
 * wholly done. Entries that fail wait in m_Unfinished, which the next Commit retries and, if need
 * be, writes into its own list.
 */
#include "QOR/player/CProfileSetFiles.h"

#include "QOR/core/Log.h"
#include "QOR/core/StringUtils.h"
#include "QOR/player/ProfileFiles.h"
#include "QOR/player/ProfileFormat.h"

#include <algorithm>
#include <charconv>

namespace QOR
{
namespace
{
void ReportNotSaved(const std::wstring& path)
{
    LogInfo("Could not save file! %s", WideToUtf8(path).c_str());
}

void ReportCorrupted(const std::wstring& path)
{
    LogInfo("File is corrupted! %s", WideToUtf8(path).c_str());
}

// Keeps a position from appearing twice in a list; Commit relies on it to let a new write win over
// a removal or an older entry for the same slot.
bool Lists(const CProfileSetFiles::PendingList& list, int position)
{
    return std::any_of(list.begin(), list.end(),
                       [position](const CProfileSetFiles::PendingEntry& e)
                       { return e.position == position; });
}

// Accepts digits alone, over the whole text: "12" passes, while "", "-1", "12x" and a number too
// large for T fail.
template <class T> bool ParseWhole(const std::string& text, T& value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() && text[0] != '-';
}
} // namespace

// A pair becomes "position:size" and a removal "position:-", parted by single spaces: a 120-byte
// profile in slot 0 and a removal of slot 3 give "0:120 3:-".
std::string EncodePendingList(const CProfileSetFiles::PendingList& list)
{
    std::string text;
    for (const CProfileSetFiles::PendingEntry& entry : list)
    {
        if (!text.empty())
            text += ' ';
        text += std::to_string(entry.position) + ':' +
                (entry.remove ? std::string("-") : std::to_string(entry.size));
    }
    return text;
}

std::optional<CProfileSetFiles::PendingList> DecodePendingList(const std::string& text, int slotCount)
{
    CProfileSetFiles::PendingList list;
    size_t start = 0;
    while (start < text.size())
    {
        // For the last token find returns npos, which min turns into the text's end; start then
        // lands one past the end and the loop stops. Two spaces in a row give an empty token,
        // which has no colon and fails the whole list.
        size_t end = std::min(text.find(' ', start), text.size());
        std::string token = text.substr(start, end - start);
        size_t colon = token.find(':');
        if (colon == std::string::npos)
            return std::nullopt;
        CProfileSetFiles::PendingEntry entry{};
        std::string what = token.substr(colon + 1);
        if (!ParseWhole(token.substr(0, colon), entry.position) || entry.position >= slotCount ||
            Lists(list, entry.position))
            return std::nullopt;
        entry.remove = what == "-";
        if (!entry.remove && !ParseWhole(what, entry.size))
            return std::nullopt;
        list.push_back(entry);
        start = end + 1;
    }
    return list;
}

std::wstring CProfileSetFiles::GetSlotPath(int position) const
{
    return m_Folder + L"player_" + IntToWString(position) + L".dat";
}

// Order matters throughout: temporary files first, then "players.dat", then the moves. Until
// "players.dat" is replaced no final profile file is touched for the new change, so an early
// return only has temporary files to clear away.
bool CProfileSetFiles::Commit(int current, const std::vector<Write>& writes, const std::vector<int>& removes)
{
    if (m_Folder.empty())
        return false;
    // Entries of an earlier change that still cannot be carried out ride along
    // with this one rather than stopping every later save; a position this
    // change writes again supersedes them.
    PendingList carried;
    if (!m_Unfinished.empty())
    {
        // Swapped out first because Carry appends its failures to m_Unfinished; what is left there
        // afterwards is exactly what failed again.
        PendingList retry;
        retry.swap(m_Unfinished);
        Carry(retry);
        carried.swap(m_Unfinished);
    }

    PendingList list;
    for (const Write& write : writes)
    {
        std::wstring dat = GetSlotPath(write.position);
        // Sizes are stored in 32 bits, both in the record and in the pending list, so a longer
        // text is refused before anything is written for it.
        if (write.text.size() > UINT32_MAX || !WriteSyncedFile(*m_IO, TempPathOf(dat), write.text) ||
            !WriteSyncedFile(*m_IO, TempPathOf(SizeRecordPath(dat)),
                             EncodeSizeRecord(uint32_t(write.text.size()))))
        {
            ReportNotSaved(dat);
            DropTemps(write.position);
            for (const PendingEntry& staged : list)
                DropTemps(staged.position);
            // Put back so that the older entries are tried again at the next Commit.
            m_Unfinished = carried;
            return false;
        }
        list.push_back({write.position, false, uint32_t(write.text.size())});
    }
    // A position that is also written keeps its write, and a profile file that is not there needs
    // no entry.
    for (int position : removes)
        if (!Lists(list, position) && m_IO->Exists(GetSlotPath(position)))
            list.push_back({position, true, 0});
    // The new "players.dat" replaces the one that held these entries, so they must be listed again
    // or a restart would forget them.
    for (const PendingEntry& entry : carried)
        if (!Lists(list, entry.position))
            list.push_back(entry);

    // The commit.
    if (!WriteFileSafely(*m_IO, GetPlayersPath(), MakePlayersFile(current, EncodePendingList(list))))
    {
        ReportNotSaved(GetPlayersPath());
        for (const Write& write : writes)
            DropTemps(write.position);
        m_Unfinished = carried;
        return false;
    }
    if (list.empty())
        return true;
    // False here does not undo the change: "players.dat" already names the new state and keeps its
    // list, while the failed entries wait in m_Unfinished.
    if (!Carry(list))
        return false;
    // A failure here only leaves the carried-out list behind, which the next
    // start carries out again to the same result.
    WriteFileSafely(*m_IO, GetPlayersPath(), MakePlayersFile(current));
    return true;
}

void CProfileSetFiles::Recover(int slotCount)
{
    if (m_Folder.empty())
        return;
    // The list on disk is the one to go by from here; Carry fills this again with whatever fails.
    m_Unfinished.clear();
    // "players.dat" never got this far: its change did not happen.
    RemoveIfPresent(*m_IO, TempPathOf(GetPlayersPath()));

    std::string bytes, pending;
    int current = 0;
    std::optional<PendingList> list;
    if (ReadFileUpTo(*m_IO, GetPlayersPath(), kMaxProfileFileSize, bytes) == ReadResult::Read &&
        ParsePlayersFile(bytes, current, &pending) && !pending.empty())
    {
        list = DecodePendingList(pending, slotCount);
        if (!list)
            ReportCorrupted(GetPlayersPath());
    }
    // Slots named in the list are passed over, since their temporary files may hold the only copy
    // of the committed profile. With no usable list, each slot is treated as having nothing
    // pending.
    for (int position = 0; position < slotCount; ++position)
        if (!list || !Lists(*list, position))
        {
            FinishLegacyPair(position);
            DropTemps(position);
        }
    // The list is cleared from "players.dat" only once it is wholly carried out; otherwise it
    // stays for the next start.
    if (list && Carry(*list))
        WriteFileSafely(*m_IO, GetPlayersPath(), MakePlayersFile(current));
}

bool CProfileSetFiles::Carry(const PendingList& list)
{
    bool done = true;
    // Goes on after a failure, so one locked file does not hold up the other slots.
    for (const PendingEntry& entry : list)
        if (!CarryEntry(entry))
        {
            m_Unfinished.push_back(entry);
            done = false;
        }
    return done;
}

bool CProfileSetFiles::CarryEntry(const PendingEntry& entry)
{
    std::wstring dat = GetSlotPath(entry.position);
    if (entry.remove)
    {
        if (!RemoveIfPresent(*m_IO, dat))
        {
            ReportNotSaved(dat);
            return false;
        }
        return true;
    }
    std::wstring datTemp = TempPathOf(dat);
    std::wstring size = SizeRecordPath(dat);
    std::wstring sizeTemp = TempPathOf(size);
    std::string bytes;
    // No temporary file means an earlier run already moved it, and only the size record may be
    // left to do.
    if (m_IO->Exists(datTemp))
    {
        ReadResult read = ReadFileUpTo(*m_IO, datTemp, kMaxProfileFileSize, bytes);
        // The temporary file may still be good, so it stays and the entry is retried.
        if (read == ReadResult::Unreadable)
        {
            ReportNotSaved(dat);
            return false;
        }
        // Written and synced before the commit, so another length means the
        // disk lost it; the old pair is then better than a broken one.
        if (read != ReadResult::Read || bytes.size() != entry.size)
        {
            ReportCorrupted(datTemp);
            DropTemps(entry.position);
            // Counts as done, because a retry could not bring the lost bytes back.
            return true;
        }
        // A move that reports failure although its source is gone is taken as having happened.
        if (!m_IO->Replace(datTemp, dat) && m_IO->Exists(datTemp))
        {
            ReportNotSaved(dat);
            return false;
        }
    }
    if (m_IO->Exists(sizeTemp))
    {
        // The record goes in only beside the document it describes.
        ReadResult read = ReadFileUpTo(*m_IO, dat, kMaxProfileFileSize, bytes);
        bool matches = read == ReadResult::Read && bytes.size() == entry.size;
        // With an entry size of 120, a 120-byte ".dat" gets the record, a 90-byte or missing one
        // has the record dropped, and an unreadable one leaves it for a retry.
        if (!matches && read != ReadResult::Unreadable)
            RemoveIfPresent(*m_IO, sizeTemp);
        else if (!matches || (!m_IO->Replace(sizeTemp, size) && m_IO->Exists(sizeTemp)))
        {
            ReportNotSaved(size);
            return false;
        }
    }
    return true;
}

void CProfileSetFiles::DropTemps(int position)
{
    std::wstring dat = GetSlotPath(position);
    RemoveIfPresent(*m_IO, TempPathOf(dat));
    RemoveIfPresent(*m_IO, TempPathOf(SizeRecordPath(dat)));
}

void CProfileSetFiles::FinishLegacyPair(int position)
{
    // Builds before the set was committed as a whole renamed the ".dat" first
    // and its record second; a record left between the two completes its pair.
    std::wstring dat = GetSlotPath(position);
    std::wstring sizeTemp = TempPathOf(SizeRecordPath(dat));
    // A ".dat.tmp" still present means the first rename never took place, so there is no
    // half-finished pair here; Recover then drops both temporary files.
    if (m_IO->Exists(TempPathOf(dat)) || !m_IO->Exists(sizeTemp))
        return;
    std::string record, bytes;
    if (ReadFileUpTo(*m_IO, sizeTemp, 4, record) != ReadResult::Read)
        return;
    std::optional<uint32_t> size = DecodeSizeRecord(record);
    // The record is moved in only if it gives the length of the ".dat" now in place; otherwise it
    // stays and Recover's DropTemps deletes it.
    if (size && ReadFileUpTo(*m_IO, dat, kMaxProfileFileSize, bytes) == ReadResult::Read &&
        bytes.size() == *size)
        m_IO->Replace(sizeTemp, SizeRecordPath(dat));
}
} // namespace QOR

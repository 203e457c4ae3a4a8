/*
 * Breaks a profile save at each of its file steps in turn and checks that the next load still
 * finds a whole profile. FaultIO sits between the manager and the disk, counting calls and
 * spoiling the one chosen. Each trial restores the old files, loads them, changes the player in
 * memory, installs a FaultIO, saves, and then loads again with a fresh manager. The I/O object
 * goes in after loading, so only the calls of the save are counted.
 */
#include "ProfileTestFolder.h"

#include "QOR/core/StringUtils.h"
#include "QOR/player/CSaveFileIO.h"

#include <gmock/gmock.h>

using namespace profiletest;

namespace
{
// Counts every file step of a save. At step `target` it either fails that
// one step, cuts that write short, or "kills" the process: the step is cut
// short and nothing after it reaches the disk. Files are unbuffered so a
// killed stream leaves exactly what was written before the kill.
class FaultIO : public QOR::CSaveFileIO
{
public:
    enum Mode
    {
        Kill,
        Fail,
        ShortWrite
    };

    FaultIO(Mode mode, int target) : m_Mode(mode), m_Target(target) {}

    FILE* Open(const std::wstring& path, const wchar_t* mode) override
    {
        // The check comes before the real open, so a spoiled step neither creates the file nor
        // truncates one that is there.
        if (Hit())
            return nullptr;
        FILE* file = CSaveFileIO::Open(path, mode);
        if (file)
            std::setvbuf(file, nullptr, _IONBF, 0);
        return file;
    }
    size_t Write(FILE* file, const void* data, size_t size) override
    {
        if (m_Dead)
            return 0;
        // Counts for itself instead of calling Hit, because a spoiled write has more outcomes:
        // Fail writes nothing, while Kill and ShortWrite put half on disk, so 101 bytes become 50,
        // and return that short count.
        if (m_Steps++ != m_Target)
            return CSaveFileIO::Write(file, data, size);
        if (m_Mode == Fail)
            return 0;
        m_Dead = m_Mode == Kill;
        return CSaveFileIO::Write(file, data, size / 2);
    }
    bool Commit(FILE* file) override { return !Hit() && CSaveFileIO::Commit(file); }
    bool Close(FILE* file) override
    {
        // The real file is closed even when the step is spoiled or the process counts as dead, so
        // no handle leaks; only the result turns false.
        bool hit = Hit();
        return CSaveFileIO::Close(file) && !hit;
    }
    bool Replace(const std::wstring& from, const std::wstring& to) override
    {
        return !Hit() && CSaveFileIO::Replace(from, to);
    }
    bool Remove(const std::wstring& path) override { return !Hit() && CSaveFileIO::Remove(path); }

    // False means the save ended before the chosen step: with five steps, numbered 0 to 4, and
    // target 5, m_Steps stops at 5.
    bool Reached() const { return m_Steps > m_Target; }

private:
    // Counts one step and tells whether it must not happen. After a kill every later call is
    // refused without being counted. ShortWrite acts like Fail here, since only a write can be cut
    // short.
    bool Hit()
    {
        if (m_Dead)
            return true;
        if (m_Steps++ != m_Target)
            return false;
        m_Dead = m_Mode == Kill;
        return true;
    }

    Mode m_Mode;
    int m_Target;
    int m_Steps = 0;
    bool m_Dead = false;
};

class ProfileCrashTest : public ProfileFolderTest
{
protected:
    void SaveOldProfile()
    {
        auto manager = LoadManager();
        manager->CreatePlayer(L"Old");
        manager->GetCurrentPlayer()->m_SoundVolume = 10.0f;
        ASSERT_TRUE(manager->SaveCurrent());
        fs::copy(m_Folder, m_AppData / "snapshot");
    }

    void RestoreOldProfile()
    {
        // The folder has to go first: fs::copy with default options fails on a file that already
        // exists, and leftovers of the last trial would remain.
        fs::remove_all(m_Folder);
        fs::copy(m_AppData / "snapshot", m_Folder);
    }

    // What a fresh start finds: "Old" or "New", never a damaged profile, and
    // no temporary file left behind.
    std::wstring LoadAfterCrash()
    {
        ::testing::internal::CaptureStdout();
        auto manager = LoadManager();
        std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("corrupted")));
        QOR::CBasePlayer* slot = manager->GetSlot(0);
        EXPECT_TRUE(slot->m_Created);
        EXPECT_FALSE(slot->m_Corrupted);
        EXPECT_EQ(manager->GetCurrentIndex(), 0);
        std::wstring name = slot->GetName();
        // Name and volume were changed together, so they must also load together: "Renamed" with
        // volume 10 would be a mix of two saves.
        if (name == L"Old")
        {
            EXPECT_EQ(slot->m_SoundVolume, 10.0f);
        }
        else if (name == L"Renamed")
        {
            EXPECT_EQ(slot->m_SoundVolume, 90.0f);
        }
        else
        {
            ADD_FAILURE() << "unexpected name " << QOR::WideToUtf8(name);
        }
        for (const auto& entry : fs::directory_iterator(m_Folder))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        return name;
    }
};

struct SaveKind
{
    const char* name;
    bool (*save)(QOR::CPlayerManager&);
};
const SaveKind kSaves[] = {
    {"SaveCurrent", [](QOR::CPlayerManager& m) { return m.SaveCurrent(); }},
    {"SaveAll", [](QOR::CPlayerManager& m) { return m.SaveAll(); }},
};
} // namespace

TEST_F(ProfileCrashTest, CrashOrFailureAtAnyStepOfASaveKeepsAProfileThatLoads)
{
    SaveOldProfile();
    for (const SaveKind& kind : kSaves)
        for (FaultIO::Mode mode : {FaultIO::Kill, FaultIO::Fail, FaultIO::ShortWrite})
        {
            bool sawOld = false, sawNew = false;
            for (int target = 0;; ++target)
            {
                SCOPED_TRACE(std::string(kind.name) + " mode " + std::to_string(mode) + " step " +
                             std::to_string(target));
                RestoreOldProfile();
                auto manager = LoadManager();
                QOR::CBasePlayer* player = manager->GetCurrentPlayer();
                player->SetName(L"Renamed");
                player->m_SoundVolume = 90.0f;
                FaultIO io(mode, target);
                manager->SetFileIO(&io);
                ::testing::internal::CaptureStdout();
                bool saved = kind.save(*manager);
                ::testing::internal::GetCapturedStdout();
                // The target lies past the last step, so this save ran undisturbed and must
                // succeed. This is also how the loop learns that every step has been tried.
                if (!io.Reached())
                {
                    EXPECT_TRUE(saved);
                    break;
                }
                std::wstring loaded = LoadAfterCrash();
                // A save that reports success must have kept the new data even though a step was
                // spoiled. After a reported failure either profile is accepted.
                if (saved)
                {
                    EXPECT_EQ(loaded, L"Renamed");
                }
                (loaded == L"Old" ? sawOld : sawNew) = true;
                // Stops a save whose step count never falls below the target from looping forever.
                ASSERT_LT(target, 200);
            }
            EXPECT_TRUE(sawOld) << kind.name << " " << mode;
            // A kill late enough in the save must leave the new profile in place; the other modes
            // are not required to show it.
            if (mode == FaultIO::Kill)
            {
                EXPECT_TRUE(sawNew) << kind.name << " " << mode;
            }
        }
}

TEST_F(ProfileCrashTest, FailedWriteIsReportedAndLeavesTheOldFiles)
{
    SaveOldProfile();
    std::string oldDat = ReadBytes(File("player_0.dat"));
    std::string oldSize = ReadBytes(File("player_0.dat.size"));
    std::string oldPlayers = ReadBytes(File("players.dat"));
    auto manager = LoadManager();
    manager->GetCurrentPlayer()->SetName(L"Renamed");
    struct FullDisk : FaultIO
    {
        // Target -1 matches no step, as counting starts at 0, so opening, closing and the rest
        // work normally and only Write misbehaves.
        FullDisk() : FaultIO(FaultIO::Fail, -1) {}
        // Reports one byte too few and writes nothing; an empty write returns 0, which is its full
        // size.
        size_t Write(FILE*, const void*, size_t size) override { return size > 0 ? size - 1 : 0; }
    } full;
    manager->SetFileIO(&full);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(manager->SaveCurrent());
    std::string log = ::testing::internal::GetCapturedStdout();
    // The message must name the profile itself, not a temporary file used while saving.
    EXPECT_THAT(log,
                ::testing::HasSubstr("Info: Could not save file! " + File("player_0.dat").string() + "\n"));
    EXPECT_EQ(ReadBytes(File("player_0.dat")), oldDat);
    EXPECT_EQ(ReadBytes(File("player_0.dat.size")), oldSize);
    EXPECT_EQ(ReadBytes(File("players.dat")), oldPlayers);
    EXPECT_EQ(LoadAfterCrash(), L"Old");
}

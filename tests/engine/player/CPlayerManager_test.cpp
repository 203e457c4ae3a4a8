/*
 * Runs CPlayerManager against real files in a folder of the test and compares both what it holds
 * in memory and the bytes it leaves on disk. A typical test lets one manager create or change
 * profiles, or writes the files itself, and then loads a second manager from the same folder. Each
 * profile is a player_N.dat with a size record beside it, while players.dat names the current
 * slot. Two file classes stand in for a system that refuses files or has no application data
 * folder, and GameProfile shows how a game adds data of its own.
 */
#include "ProfileTestFolder.h"

#include "QOR/core/StringUtils.h"

#include <gmock/gmock.h>

using namespace profiletest;
using QOR::CBasePlayer;
using QOR::CPlayerManager;

namespace
{
// Compared byte for byte with a written file, so tabs, line ends, attribute spacing and the order
// of the elements all count.
const char* const kDefaultProfile = "<?xml version=\"1.0\"?>\n"
                                    "<system>\n"
                                    "\t<name value=\"Player\" />\n"
                                    "\t<created value=\"true\" />\n"
                                    "\t<fullscreen value=\"true\" />\n"
                                    "\t<sound_volume value=\"50\" />\n"
                                    "\t<music_volume value=\"50\" />\n"
                                    "\t<custom_cursor value=\"true\" />\n"
                                    "</system>\n";

std::string PlayersFile(int current)
{
    return "<?xml version=\"1.0\"?>\n<config current_player=\"" + std::to_string(current) + "\" />\n";
}

// Swaps the first "Player", six letters long, which is the value of the name element. The name
// goes in without escaping, so it must hold no characters that are special in XML.
std::string Profile(const std::string& name)
{
    return std::string(kDefaultProfile).replace(std::string(kDefaultProfile).find("Player"), 6, name);
}

class PlayerManagerTest : public ProfileFolderTest
{
protected:
    // Writes a well-formed profile with a matching size record.
    void PutProfile(int slot, const std::string& name)
    {
        // The files are written before a manager has made the folder, so it has to be created
        // here.
        fs::create_directories(m_Folder);
        std::string dat = "player_" + std::to_string(slot) + ".dat";
        std::string text = Profile(name);
        WriteBytes(File(dat), text);
        WriteBytes(File(dat + ".size"), SizeRecord(text.size()));
    }

    // Three profiles "A", "B", "C" in slots 0-2, "C" current, saved.
    std::unique_ptr<CPlayerManager> ThreeProfiles()
    {
        // The names land in slots 0 to 2 only if the folder holds no profiles yet. Tests that call
        // this in a loop therefore empty the folder after each pass.
        auto manager = LoadManager();
        for (const wchar_t* name : {L"A", L"B", L"C"})
            manager->CreatePlayer(name);
        return manager;
    }
};
} // namespace

TEST_F(PlayerManagerTest, FirstStartWithoutDefaultPlayerWritesNothingAndUsesTheDefaultProfile)
{
    auto manager = LoadManager(false);
    EXPECT_EQ(manager->GetCurrentIndex(), -1);
    CBasePlayer* current = manager->GetCurrentPlayer();
    // With no current slot the manager hands out its default player, so callers get a usable
    // profile instead of null. It belongs to no slot, hence the index of -1.
    ASSERT_EQ(current, manager->GetDefaultPlayer());
    EXPECT_EQ(current->GetName(), L"");
    EXPECT_EQ(current->m_Index, -1);
    EXPECT_TRUE(current->m_Created);
    EXPECT_TRUE(current->m_Fullscreen);
    EXPECT_EQ(current->m_SoundVolume, 50.0f);
    EXPECT_EQ(current->m_MusicVolume, 50.0f);
    EXPECT_TRUE(current->m_CustomCursor);
    ASSERT_EQ(manager->GetSlotCount(), 8);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(manager->GetSlot(i)->m_Index, i);
        EXPECT_FALSE(manager->GetSlot(i)->m_Created);
    }
    // Loading makes the folder but puts no file in it.
    EXPECT_TRUE(fs::is_directory(m_Folder));
    EXPECT_TRUE(fs::is_empty(m_Folder));
}

TEST_F(PlayerManagerTest, FirstStartWithDefaultPlayerWritesExactFiles)
{
    auto manager = LoadManager(true);
    EXPECT_EQ(manager->GetCurrentIndex(), 0);
    EXPECT_EQ(ReadBytes(File("players.dat")), PlayersFile(0));
    EXPECT_EQ(ReadBytes(File("player_0.dat")), kDefaultProfile);
    EXPECT_EQ(ReadBytes(File("player_0.dat.size")), SizeRecord(std::string(kDefaultProfile).size()));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_Folder))
        names.push_back(entry.path().filename().string());
    // The complete list also rules out stray files: profiles have a size record, players.dat has
    // none.
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("players.dat", "player_0.dat", "player_0.dat.size"));
}

TEST_F(PlayerManagerTest, SaveFolderIsMadeUnderTheApplicationDataFolder)
{
    struct Case
    {
        const char* publisher;
        fs::path expected;
    } cases[] = {{"Publisher", m_AppData / "Publisher" / "Company" / "Product"},
                 {"", m_AppData / "Company" / "Product"}};
    for (const Case& c : cases)
    {
        CPlayerManager manager;
        manager.SetFolder("Company", "Product", c.publisher);
        // The folder is returned with its closing slash, so a file name can be appended as it is.
        EXPECT_EQ(manager.GetFolder(), c.expected.wstring() + L"/") << c.publisher;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.publisher;
    }
}

TEST_F(PlayerManagerTest, MissingApplicationDataFolderIsCreated)
{
    m_AppData /= "deeper/share";
    // The manager finds the application data folder through this variable, so it must be set
    // before SetFolder. Two levels of the new path are missing and have to be made along with the
    // company and product folders.
    setenv("XDG_DATA_HOME", m_AppData.c_str(), 1);
    CPlayerManager manager;
    manager.SetFolder("Company", "Product", "");
    EXPECT_TRUE(fs::is_directory(m_AppData / "Company" / "Product"));
}

TEST_F(PlayerManagerTest, ProfilesComeBackAsSaved)
{
    {
        auto manager = LoadManager();
        manager->CreatePlayer(L"Анна");
        manager->CreatePlayer(L"Bob");
        // CreatePlayer makes the new profile current, so this is slot 1 and not the first one. The
        // values set below differ from the defaults, so a profile that was merely reset on loading
        // would show.
        CBasePlayer* bob = manager->GetCurrentPlayer();
        bob->m_SoundVolume = 33.5f;
        bob->m_MusicVolume = 100.0f;
        bob->m_Fullscreen = false;
        bob->m_CustomCursor = false;
        ASSERT_TRUE(manager->SaveCurrent());
    }
    std::string bob = ReadBytes(File("player_1.dat"));
    // Volumes are written in their shortest form: 33.5 keeps its fraction, 100 gets none.
    EXPECT_THAT(bob, ::testing::HasSubstr("<sound_volume value=\"33.5\" />"));
    EXPECT_THAT(bob, ::testing::HasSubstr("<music_volume value=\"100\" />"));

    auto manager = LoadManager();
    ASSERT_EQ(manager->GetCurrentIndex(), 1);
    EXPECT_EQ(manager->GetSlot(0)->GetName(), L"Анна");
    CBasePlayer* loaded = manager->GetCurrentPlayer();
    EXPECT_EQ(loaded->GetName(), L"Bob");
    EXPECT_TRUE(loaded->m_Created);
    EXPECT_FALSE(loaded->m_Corrupted);
    EXPECT_EQ(loaded->m_SoundVolume, 33.5f);
    EXPECT_EQ(loaded->m_MusicVolume, 100.0f);
    EXPECT_FALSE(loaded->m_Fullscreen);
    EXPECT_FALSE(loaded->m_CustomCursor);
    EXPECT_EQ(loaded->m_FilePath, File("player_1.dat").wstring());
    EXPECT_FALSE(manager->GetSlot(2)->m_Created);
}

TEST_F(PlayerManagerTest, DamagedProfileIsReportedResetAndKeepsItsName)
{
    // The first three cases break the match between file and size record, and a missing or short
    // record is itself the file named in the message. In the last two the record matches, so the
    // damage has to be found in the document or by its sheer length.
    struct Case
    {
        const char* what;
        void (*damage)(const fs::path& dat);
        const char* damaged; // the file the message names
    } cases[] = {
        {"a byte added", [](const fs::path& dat) { WriteBytes(dat, ReadBytes(dat) + " "); }, "player_0.dat"},
        {"size record missing", [](const fs::path& dat) { fs::remove(dat.string() + ".size"); },
         "player_0.dat.size"},
        {"size record cut short", [](const fs::path& dat) { WriteBytes(dat.string() + ".size", "\x01\x02"); },
         "player_0.dat.size"},
        {"document cut off, record matching",
         [](const fs::path& dat)
         {
             std::string text = ReadBytes(dat);
             // The cut comes after the name element, so the name can still be read from the broken
             // document.
             text.resize(text.find("<fullscreen"));
             WriteBytes(dat, text);
             WriteBytes(dat.string() + ".size", SizeRecord(text.size()));
         },
         "player_0.dat"},
        {"larger than any profile, record matching",
         [](const fs::path& dat)
         {
             // A comment of 1 MiB keeps the document well formed, so only its size can get it
             // refused.
             std::string text = ReadBytes(dat) + "<!--" + std::string(1024 * 1024, ' ') + "-->\n";
             WriteBytes(dat, text);
             WriteBytes(dat.string() + ".size", SizeRecord(text.size()));
         },
         "player_0.dat"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            auto manager = LoadManager();
            manager->CreatePlayer(L"Kept");
            // Moved away from the defaults, so the reset to 50 and true can be seen below.
            manager->GetCurrentPlayer()->m_SoundVolume = 10.0f;
            manager->GetCurrentPlayer()->m_Fullscreen = false;
            manager->SaveCurrent();
        }
        c.damage(File("player_0.dat"));
        ::testing::internal::CaptureStdout();
        auto manager = LoadManager();
        std::string log = ::testing::internal::GetCapturedStdout();
        // Compared whole: one message for the damaged file and nothing else on the output.
        EXPECT_EQ(log, "Info: File is corrupted! " + File(c.damaged).string() + "\n");
        CBasePlayer* slot = manager->GetSlot(0);
        EXPECT_TRUE(slot->m_Corrupted);
        EXPECT_TRUE(slot->m_Created);
        EXPECT_EQ(slot->GetName(), L"Kept");
        // The settings go back to their defaults while the name stays, and the slot still counts
        // as created.
        EXPECT_EQ(slot->m_SoundVolume, 50.0f);
        EXPECT_TRUE(slot->m_Fullscreen);
        fs::remove_all(m_Folder);
    }
}

namespace
{
// Files that are there but do not open, or fail while being read.
class UnreadableIO : public QOR::CSaveFileIO
{
public:
    FILE* Open(const std::wstring& path, const wchar_t* mode) override
    {
        // Only reading is disturbed. Writing goes through to the real file, so if the manager did
        // save over it, the test would see changed bytes.
        bool reading = mode[0] == L'r';
        if (reading && path == refused)
            return nullptr;
        // A folder opened as a stream fails its first read with an I/O error.
        if (reading && path == failing)
            return std::fopen(folder.c_str(), "rb");
        return QOR::CSaveFileIO::Open(path, mode);
    }
    std::wstring refused, failing;
    std::string folder;
};
} // namespace

TEST_F(PlayerManagerTest, FileThatIsNoProfileOrUnreadableIsKeptUntilThePlayerDeletesIt)
{
    // The first file is well formed and matches its size record but has another root element; the
    // other two are sound profiles that cannot be read. All three are kept as they are, unlike a
    // damaged profile, which is reset.
    struct Case
    {
        const char* what;
        const char* message;
        void (*prepare)(const fs::path& dat, UnreadableIO& io);
    } cases[] = {
        {"wrong root element", "File is not a profile! ",
         [](const fs::path& dat, UnreadableIO&)
         {
             std::string text = "<?xml version=\"1.0\"?>\n<config current_player=\"1\" />\n";
             WriteBytes(dat, text);
             WriteBytes(dat.string() + ".size", SizeRecord(text.size()));
         }},
        {"does not open", "Could not read file! ",
         [](const fs::path& dat, UnreadableIO& io) { io.refused = dat.wstring(); }},
        {"read fails", "Could not read file! ",
         [](const fs::path& dat, UnreadableIO& io)
         {
             io.failing = dat.wstring();
             io.folder = dat.parent_path().string();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        UnreadableIO io;
        PutProfile(0, "A");
        PutProfile(1, "B");
        PutProfile(2, "C");
        // The current index names the slot that cannot be used.
        WriteBytes(File("players.dat"), PlayersFile(1));
        c.prepare(File("player_1.dat"), io);
        std::string before = ReadBytes(File("player_1.dat"));
        // The file class has to be set before LoadAll to act on the loading. It is only pointed
        // to, and io is declared ahead of the managers so that it outlives them.
        auto load = [&]
        {
            auto manager = MakeManager();
            manager->SetFileIO(&io);
            manager->LoadAll();
            return manager;
        };

        ::testing::internal::CaptureStdout();
        auto manager = load();
        std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_THAT(log, ::testing::HasSubstr(std::string("Info: ") + c.message +
                                              File("player_1.dat").string() + "\n"));
        EXPECT_THAT(log, ::testing::HasSubstr("Info: Current player 1 is not created!\n"));
        EXPECT_TRUE(manager->IsSlotKept(1));
        // Counting as created keeps the slot from being given to a new profile. It still cannot
        // become current: the index from players.dat and the call to SetCurrentIndex are both
        // turned down.
        EXPECT_TRUE(manager->GetSlot(1)->m_Created);
        EXPECT_EQ(manager->GetCurrentIndex(), -1);
        manager->SetCurrentIndex(1);
        EXPECT_EQ(manager->GetCurrentIndex(), -1);
        EXPECT_EQ(manager->GetCurrentPlayer(), manager->GetDefaultPlayer());

        // Saving, creating and deleting around it never touch its file.
        ::testing::internal::CaptureStdout();
        // A kept slot is passed over and does not make saving fail.
        EXPECT_TRUE(manager->SaveAll());
        EXPECT_TRUE(manager->SaveCurrent());
        // Slots 0 and 2 are in use and 1 is kept, so the first free one is 3.
        EXPECT_EQ(manager->CreatePlayer(L"D"), 3);
        // The profiles behind slot 0 close up around the kept slot: C goes from 2 to 0 and D from
        // 3 to 2, while slot 1 stays where it is. The reload below shows the same from the files.
        manager->DeletePlayer(0);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(ReadBytes(File("player_1.dat")), before);
        ::testing::internal::CaptureStdout();
        manager = load();
        ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(manager->IsSlotKept(1));
        EXPECT_EQ(manager->GetSlot(0)->GetName(), L"C");
        EXPECT_EQ(manager->GetSlot(2)->GetName(), L"D");
        EXPECT_FALSE(manager->GetSlot(3)->m_Created);
        EXPECT_EQ(manager->GetCurrentPlayer()->GetName(), L"D");

        // The player deletes it in the game: now it may go.
        manager->DeletePlayer(1);
        EXPECT_FALSE(manager->IsSlotKept(1));
        // With the slot no longer kept, D moves up from 2 and its profile replaces the old file.
        EXPECT_EQ(manager->GetSlot(1)->GetName(), L"D");
        EXPECT_NE(ReadBytes(File("player_1.dat")), before);
        fs::remove_all(m_Folder);
    }
}

TEST_F(PlayerManagerTest, DeletingTheMiddleOfThreeMovesTheLastUp)
{
    auto manager = ThreeProfiles();
    ASSERT_EQ(manager->GetCurrentIndex(), 2);
    manager->DeletePlayer(1);
    // C was current at index 2 and is still current at 1: the index follows the profile, not the
    // slot.
    EXPECT_EQ(manager->GetCurrentIndex(), 1);
    EXPECT_EQ(manager->GetCurrentPlayer()->GetName(), L"C");
    EXPECT_EQ(manager->GetSlot(1)->m_Index, 1);
    EXPECT_FALSE(manager->GetSlot(2)->m_Created);
    EXPECT_FALSE(Exists("player_2.dat"));
    // The size record stays behind. The reload below shows that a record without its profile
    // leaves the slot empty and is not taken for damage.
    EXPECT_TRUE(Exists("player_2.dat.size"));
    EXPECT_EQ(ReadBytes(File("players.dat")), PlayersFile(1));

    auto reloaded = LoadManager();
    EXPECT_EQ(reloaded->GetSlot(0)->GetName(), L"A");
    EXPECT_EQ(reloaded->GetSlot(1)->GetName(), L"C");
    EXPECT_FALSE(reloaded->GetSlot(1)->m_Corrupted);
    EXPECT_FALSE(reloaded->GetSlot(2)->m_Created);
    EXPECT_EQ(reloaded->GetCurrentIndex(), 1);
}

TEST_F(PlayerManagerTest, DeletingAdjustsTheCurrentIndex)
{
    // Deleting the current last profile steps back to the new last one (2, 2 gives 1). Deleting
    // one in front lowers the index with the moved profile (1, 0 gives 0), one behind leaves it
    // alone, and at 0, 0 the next profile moves into the place.
    struct Case
    {
        int current, deleted, expected;
    } cases[] = {{2, 2, 1}, {0, 2, 0}, {1, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases)
    {
        auto manager = ThreeProfiles();
        manager->SetCurrentIndex(c.current);
        manager->DeletePlayer(c.deleted);
        EXPECT_EQ(manager->GetCurrentIndex(), c.expected) << c.current << " " << c.deleted;
        EXPECT_TRUE(manager->GetCurrentPlayer()->m_Created);
        fs::remove_all(m_Folder);
    }
}

TEST_F(PlayerManagerTest, DeletingTheOnlyProfileLeavesSlotZeroCurrentAndEmpty)
{
    auto manager = LoadManager();
    manager->CreatePlayer(L"Solo");
    manager->DeletePlayer(0);
    // The index stays at 0 rather than going to -1, so the current player is the emptied slot and
    // not the default player.
    EXPECT_EQ(manager->GetCurrentIndex(), 0);
    EXPECT_FALSE(manager->GetCurrentPlayer()->m_Created);
    EXPECT_FALSE(Exists("player_0.dat"));
}

TEST_F(PlayerManagerTest, CreatePlayerCopiesTheCurrentSettingsAndSavesAll)
{
    auto manager = LoadManager();
    EXPECT_EQ(manager->CreatePlayer(L"First"), 0);
    // Not saved on its own. The file check at the end finds the 12 because creating the second
    // profile writes the first one too.
    manager->GetCurrentPlayer()->m_MusicVolume = 12.0f;
    manager->GetCurrentPlayer()->m_CustomCursor = false;
    EXPECT_EQ(manager->CreatePlayer(L"Second"), 1);
    CBasePlayer* second = manager->GetCurrentPlayer();
    EXPECT_EQ(second->GetName(), L"Second");
    EXPECT_EQ(second->m_MusicVolume, 12.0f);
    EXPECT_FALSE(second->m_CustomCursor);
    EXPECT_EQ(ReadBytes(File("players.dat")), PlayersFile(1));
    EXPECT_THAT(ReadBytes(File("player_0.dat")), ::testing::HasSubstr("<music_volume value=\"12\" />"));
}

TEST_F(PlayerManagerTest, CreatePlayerRefusesANinthProfile)
{
    auto manager = LoadManager();
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(manager->CreatePlayer(L"P" + std::to_wstring(i)), i);
    EXPECT_EQ(manager->CreatePlayer(L"Eighth"), 7);
    // Eight slots are full. The refused call returns -1 and leaves the current index and the eight
    // names as they were.
    EXPECT_EQ(manager->CreatePlayer(L"Ninth"), -1);
    EXPECT_EQ(manager->GetCurrentIndex(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(manager->GetSlot(i)->GetName(), L"P" + std::to_wstring(i));
    EXPECT_EQ(manager->GetSlot(7)->GetName(), L"Eighth");
}

TEST_F(PlayerManagerTest, MissingFirstProfileDeletesNoOther)
{
    PutProfile(1, "One");
    PutProfile(3, "Three");
    WriteBytes(File("players.dat"), PlayersFile(3));
    // A default player is asked for, yet slot 0 stays empty because the folder already holds
    // saves.
    auto manager = LoadManager(true);
    EXPECT_FALSE(manager->GetSlot(0)->m_Created);
    EXPECT_EQ(manager->GetSlot(1)->GetName(), L"One");
    EXPECT_EQ(manager->GetSlot(3)->GetName(), L"Three");
    EXPECT_EQ(manager->GetCurrentIndex(), 3);
    EXPECT_TRUE(Exists("player_1.dat"));
    EXPECT_TRUE(Exists("player_3.dat"));

    // A new profile fills the gap instead of overwriting slot 1.
    EXPECT_EQ(manager->CreatePlayer(L"New"), 0);
    EXPECT_EQ(manager->GetSlot(1)->GetName(), L"One");
    // The manager returned here is a temporary that lives until the comparison is done, so the
    // slot it owns is still valid.
    EXPECT_EQ(LoadManager()->GetSlot(3)->GetName(), L"Three");
}

TEST_F(PlayerManagerTest, CurrentPlayerOutsideTheCreatedSlotsMeansNone)
{
    struct Case
    {
        std::string players;
        int expected;
        // Slots 1 and 7 exist but hold no profile, so they are reported. An index outside 0..7, or
        // a number too large for an int, ends as no current player without that message.
        bool uncreated; // names a slot without a profile: said so
    } cases[] = {
        {PlayersFile(-1), -1, false},
        {PlayersFile(0), 0, false},
        {PlayersFile(2), 2, false},
        {PlayersFile(1), -1, true},
        {PlayersFile(7), -1, true},
        {PlayersFile(8), -1, false},
        {PlayersFile(-2), -1, false},
        {"<config current_player=\"99999999999\"/>", -1, false},
        {"<config/>", 0, false},
        {"<anything current_player=\"2\"/>", 2, false},
        {"<config current_player=\"3\"", -1, false},
        {"", -1, false},
    };
    // Slots 0 and 2 are filled, and the files are written anew in each pass. A missing attribute
    // means slot 0, and the name of the root element does not matter, while a document that cannot
    // be parsed means none.
    for (const Case& c : cases)
    {
        PutProfile(0, "Zero");
        PutProfile(2, "Two");
        WriteBytes(File("players.dat"), c.players);
        ASSERT_TRUE(Exists("players.dat"));
        ::testing::internal::CaptureStdout();
        auto manager = LoadManager();
        std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(manager->GetCurrentIndex(), c.expected) << c.players;
        EXPECT_EQ(log.find("is not created!") != std::string::npos, c.uncreated) << c.players << log;
        // Holds for every case, since the default player steps in when no slot is current.
        EXPECT_TRUE(manager->GetCurrentPlayer()->m_Created) << c.players;
    }
}

TEST_F(PlayerManagerTest, ClosingWithNoProfileKeepsNoneCurrent)
{
    auto manager = LoadManager();
    ASSERT_TRUE(manager->SaveCurrent());
    EXPECT_EQ(manager->GetCurrentIndex(), -1);
    EXPECT_EQ(manager->GetCurrentPlayer(), manager->GetDefaultPlayer());
    EXPECT_EQ(ReadBytes(File("players.dat")), PlayersFile(-1));
    // Saving with no profile still writes slot 0, marked as not created. Such a file must load as
    // an empty slot and not as a damaged one, which the second manager checks.
    EXPECT_THAT(ReadBytes(File("player_0.dat")), ::testing::HasSubstr("<created value=\"false\" />"));

    // The saved -1 wins over the wish for a default player, so none is made at the second start.
    auto reloaded = LoadManager(true);
    EXPECT_EQ(reloaded->GetCurrentIndex(), -1);
    EXPECT_FALSE(reloaded->GetSlot(0)->m_Created);
    EXPECT_FALSE(reloaded->GetSlot(0)->m_Corrupted);
}

TEST_F(PlayerManagerTest, NamesCompareWithoutLetterCase)
{
    auto manager = LoadManager();
    manager->CreatePlayer(L"Élodie");
    manager->CreatePlayer(L"Иван Ёлкин");
    manager->CreatePlayer(L"Mike");
    // Mike was created last and is current, so skipCurrent frees only that name. Case is ignored
    // for accented and Cyrillic letters too, but Ё and Е remain different letters, and the start
    // of a name is no match.
    struct Case
    {
        const wchar_t* name;
        bool skipCurrent;
        bool used;
    } cases[] = {
        {L"MIKE", false, true},      {L"mike", true, false},       {L"élodie", true, true},
        {L"иВАН ёЛКИН", true, true}, {L"Иван Елкин", true, false}, {L"Mik", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager->IsNameUsed(c.name, c.skipCurrent), c.used) << QOR::WideToUtf8(c.name);
}

TEST_F(PlayerManagerTest, RenameIsSavedAtOnce)
{
    auto manager = LoadManager();
    manager->CreatePlayer(L"Old");
    manager->RenameCurrentPlayer(L"New");
    // Read by a fresh manager, with no save called in between, so the new name must already be on
    // disk.
    EXPECT_EQ(LoadManager()->GetCurrentPlayer()->GetName(), L"New");
}

TEST_F(PlayerManagerTest, WithoutAFolderNothingIsWrittenToTheWorkingFolder)
{
    fs::path previous = fs::current_path();
    fs::create_directories(m_Folder);
    // An unset folder would turn file names into paths relative to the working folder, so that is
    // pointed at an empty folder where any stray file shows.
    fs::current_path(m_Folder);
    CPlayerManager manager;
    manager.CreatePlayerSlots<CBasePlayer>();
    manager.m_UseDefaultPlayer = true;
    manager.LoadAll();
    manager.CreatePlayer(L"Nowhere");
    EXPECT_FALSE(manager.SaveCurrent());
    // The working folder belongs to the whole process and has to be put back for the tests that
    // follow.
    fs::current_path(previous);
    EXPECT_TRUE(fs::is_empty(m_Folder));
}

namespace
{
// A profile of the game's kind: its own element after "system".
class GameProfile : public CBasePlayer
{
public:
    void Reset() override
    {
        CBasePlayer::Reset();
        SetName(L"Player");
        m_Level = 1;
    }
    void Save(pugi::xml_node document) override
    {
        CBasePlayer::Save(document);
        document.append_child("game").append_child("level").append_attribute("value").set_value(m_Level);
    }
    void Load(pugi::xml_node document) override
    {
        CBasePlayer::Load(document);
        // A profile without this element loads as level 0, because pugixml gives empty nodes and a
        // zero default for what is missing.
        m_Level = document.child("game").child("level").attribute("value").as_int();
    }
    int m_Level = 0;
};
} // namespace

TEST_F(PlayerManagerTest, GameProfileKeepsItsElementBesideSystem)
{
    {
        CPlayerManager manager;
        // The slots must be made with the game's type before loading, or the static_cast to
        // GameProfile below would be invalid.
        manager.CreatePlayerSlots<GameProfile>();
        manager.SetFolder("Company", "Product", "Publisher");
        manager.LoadAll();
        manager.CreatePlayer(L"Gamer");
        static_cast<GameProfile*>(manager.GetCurrentPlayer())->m_Level = 7;
        manager.SaveCurrent();
    }
    std::string text = ReadBytes(File("player_0.dat"));
    EXPECT_THAT(text, ::testing::EndsWith("</system>\n<game>\n\t<level value=\"7\" />\n</game>\n"));

    CPlayerManager manager;
    manager.CreatePlayerSlots<GameProfile>();
    manager.SetFolder("Company", "Product", "Publisher");
    manager.LoadAll();
    auto* loaded = static_cast<GameProfile*>(manager.GetCurrentPlayer());
    EXPECT_EQ(loaded->GetName(), L"Gamer");
    EXPECT_EQ(loaded->m_Level, 7);
}

namespace
{
// A system whose application-data folder cannot be found; records every
// folder made and file opened.
class NoAppDataIO : public QOR::CSaveFileIO
{
public:
    std::wstring GetAppDataPath() override { return L""; }
    bool MakeFolder(const std::wstring& path) override
    {
        touched.push_back(path);
        return false;
    }
    FILE* Open(const std::wstring& path, const wchar_t* mode) override
    {
        touched.push_back(path);
        return QOR::CSaveFileIO::Open(path, mode);
    }
    std::vector<std::wstring> touched;
};
} // namespace

TEST_F(PlayerManagerTest, WithoutAnApplicationDataFolderNothingIsSavedAtTheRoot)
{
    NoAppDataIO io;
    CPlayerManager manager;
    // Must come before SetFolder, which already asks for the application data path.
    manager.SetFileIO(&io);
    manager.CreatePlayerSlots<CBasePlayer>();
    manager.m_UseDefaultPlayer = true;
    testing::internal::CaptureStdout();
    manager.SetFolder("Company", "Product", "Publisher");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("no application data folder"), std::string::npos);
    manager.LoadAll();
    manager.CreatePlayer(L"Nowhere");
    EXPECT_FALSE(manager.SaveCurrent());
    // Loading, creating and saving all went by without one attempt to make a folder or open a
    // file, not even for reading.
    EXPECT_TRUE(io.touched.empty());
    EXPECT_FALSE(fs::exists("/Publisher"));
}

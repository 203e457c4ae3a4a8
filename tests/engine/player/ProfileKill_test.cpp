// A child process changes the profile set in a loop and is killed with
// SIGKILL; after every kill a fresh load must show the set exactly as it was
// before the operation in progress or exactly as it is after it.
//
// Every file call of an operation that changes the disk is a step. One run
// of kills stops the child just as a chosen step is about to happen, for
// every step of every kind of operation (creating and deleting at each number
// of profiles, renaming, choosing); another kills it after a random delay, so
// kills also land in the middle of a step.
#include "ProfileTestFolder.h"

#include "QOR/core/StringUtils.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <new>
#include <poll.h>
#include <random>
#include <set>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

using namespace profiletest;
using QOR::CPlayerManager;

namespace
{
enum Kind
{
    Create,
    Delete,
    Rename,
    Choose,
};
const char* const kKindNames[] = {"create", "delete", "rename", "choose"};
constexpr int kMaxProfiles = 4;
constexpr int kOpsPerRun = 10;

// Steps are told apart by the kind of operation and, where the number of
// files it writes depends on it, by the number of profiles before it.
struct StepClass
{
    int kind;
    int count; // -1: any
    bool operator<(const StepClass& o) const { return std::tie(kind, count) < std::tie(o.kind, o.count); }
};

struct Target
{
    StepClass what{-1, -1};
    int step = -1;
};

// Lives in memory shared with the child.
struct Shared
{
    Target target;
    std::atomic<int> begun{0};
    std::atomic<int> finished{0};
    std::atomic<int> kind{-1};
    std::atomic<int> count{-1};
    std::atomic<int> steps{0};
    std::atomic<int> parked{0};
    // Steps of the target's operation when it ran to its end instead.
    std::atomic<int> targetSteps{-1};
};

struct Op
{
    int kind;
    int position;
    std::wstring name;
};

int CreatedCount(const CPlayerManager& m)
{
    int count = 0;
    for (int i = 0; i < m.GetSlotCount(); ++i)
        count += m.GetSlot(i)->m_Created ? 1 : 0;
    return count;
}

StepClass ClassOf(int kind, int count)
{
    return {kind, kind == Create || kind == Delete ? count : -1};
}

// The same choice in the child and in the parent's replay: it depends only
// on the profiles in memory, the generator and the target.
class Script
{
public:
    Script(uint32_t seed, const Target& target) : m_Rng(seed), m_Target(target) {}

    Op Next(CPlayerManager& m)
    {
        int count = CreatedCount(m);
        bool currentUsable = m.GetCurrentIndex() >= 0 && m.GetSlot(m.GetCurrentIndex())->m_Created;
        int kind = -1;
        if (m_Target.what.kind >= 0 && !m_TargetChosen)
        {
            int need = m_Target.what.count;
            if (need >= 0 && count < need)
                kind = Create;
            else if (need >= 0 && count > need)
                kind = Delete;
            else if (m_Target.what.kind == Rename && !currentUsable)
                kind = Choose;
            else
            {
                kind = m_Target.what.kind;
                m_TargetChosen = true;
            }
        }
        else
        {
            std::vector<int> allowed;
            if (count < kMaxProfiles)
                allowed.push_back(Create);
            if (count > 1)
                allowed.push_back(Delete);
            if (currentUsable)
                allowed.push_back(Rename);
            if (count > 0)
                allowed.push_back(Choose);
            kind = allowed[m_Rng() % allowed.size()];
        }
        Op op{kind, count > 0 ? int(m_Rng() % unsigned(count)) : 0,
              L"P" + std::to_wstring(m_Rng() % 100000000)};
        if (kind == Rename)
            op.name[0] = L'R';
        return op;
    }

private:
    std::mt19937 m_Rng;
    Target m_Target;
    bool m_TargetChosen = false;
};

void Apply(CPlayerManager& m, const Op& op)
{
    switch (op.kind)
    {
    case Create:
        m.CreatePlayer(op.name);
        break;
    case Delete:
        m.DeletePlayer(op.position);
        break;
    case Rename:
        m.RenameCurrentPlayer(op.name);
        break;
    case Choose:
        m.SetCurrentIndex(op.position);
        m.SavePlayersFile();
        break;
    }
}

// What a start shows: the names by position and the current profile, which
// is none when the index names an empty slot.
struct State
{
    std::vector<std::wstring> names;
    int current = -1;
    bool operator==(const State&) const = default;
};

State Snapshot(const CPlayerManager& m)
{
    State state;
    for (int i = 0; i < m.GetSlotCount(); ++i)
        state.names.push_back(m.GetSlot(i)->m_Created ? m.GetSlot(i)->GetName() : L"");
    int current = m.GetCurrentIndex();
    state.current = current >= 0 && m.GetSlot(current)->m_Created ? current : -1;
    return state;
}

std::string Describe(const State& s)
{
    std::string text = "[";
    for (const std::wstring& name : s.names)
        text += QOR::WideToUtf8(name) + ",";
    return text + "] current " + std::to_string(s.current);
}

// The real file layer, telling the shared memory about each step and, at the
// target step, waiting there to be killed.
class SteppingIO : public QOR::CSaveFileIO
{
public:
    explicit SteppingIO(Shared& shared) : m_Shared(shared) {}

    FILE* Open(const std::wstring& path, const wchar_t* mode) override
    {
        bool writing = mode[0] != L'r';
        if (writing)
            Step();
        FILE* file = CSaveFileIO::Open(path, mode);
        if (writing)
            m_Written.insert(file);
        return file;
    }
    size_t Write(FILE* file, const void* data, size_t size) override
    {
        Step();
        return CSaveFileIO::Write(file, data, size);
    }
    bool Commit(FILE* file) override
    {
        Step();
        return CSaveFileIO::Commit(file);
    }
    bool Close(FILE* file) override
    {
        if (m_Written.erase(file))
            Step();
        return CSaveFileIO::Close(file);
    }
    bool Replace(const std::wstring& from, const std::wstring& to) override
    {
        Step();
        return CSaveFileIO::Replace(from, to);
    }
    bool Remove(const std::wstring& path) override
    {
        Step();
        return CSaveFileIO::Remove(path);
    }

private:
    void Step()
    {
        int step = m_Shared.steps.load();
        const Target& t = m_Shared.target;
        if (t.step == step && t.what.kind == m_Shared.kind.load() && t.what.count == m_Shared.count.load())
        {
            m_Shared.parked = 1;
            for (;;)
                pause();
        }
        m_Shared.steps = step + 1;
    }

    Shared& m_Shared;
    std::set<FILE*> m_Written;
};

class ProfileKillTest : public ProfileFolderTest
{
protected:
    ProfileKillTest() { m_InMemory = true; }

    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        void* memory =
            mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(memory, MAP_FAILED);
        m_Shared = new (memory) Shared();
        StartForkServer();
    }

    void TearDown() override
    {
        if (m_Server > 0)
        {
            close(m_Commands);
            close(m_Reports);
            waitpid(m_Server, nullptr, 0);
        }
        if (m_Shared)
            munmap(m_Shared, sizeof(Shared));
        ProfileFolderTest::TearDown();
    }

    // Children are forked by a small process made before this one has grown:
    // a fork copies the page tables of everything the parent has touched,
    // which under the address sanitizer is most of the cost of a trial.
    // It reads a seed, forks, and reports the child's id, then its status.
    void StartForkServer()
    {
        int commands[2], reports[2];
        ASSERT_EQ(pipe(commands), 0);
        ASSERT_EQ(pipe(reports), 0);
        std::cout.flush();
        m_Server = fork();
        ASSERT_GE(m_Server, 0);
        if (m_Server == 0)
        {
            close(commands[1]);
            close(reports[0]);
            uint32_t seed = 0;
            while (read(commands[0], &seed, sizeof seed) == sizeof seed)
            {
                pid_t child = fork();
                if (child == 0)
                {
                    close(commands[0]);
                    close(reports[1]);
                    RunChild(seed);
                }
                if (write(reports[1], &child, sizeof child) != sizeof child)
                    break;
                int status = -1;
                if (child > 0)
                    waitpid(child, &status, 0);
                if (write(reports[1], &status, sizeof status) != sizeof status)
                    break;
            }
            _exit(0);
        }
        close(commands[0]);
        close(reports[1]);
        m_Commands = commands[1];
        m_Reports = reports[0];
    }

    std::unique_ptr<CPlayerManager> QuietLoad(std::string* log = nullptr)
    {
        ::testing::internal::CaptureStdout();
        auto manager = LoadManager();
        std::string printed = ::testing::internal::GetCapturedStdout();
        if (log)
            *log = printed;
        return manager;
    }

    [[noreturn]] void RunChild(uint32_t seed)
    {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDOUT_FILENO);
        alarm(20); // never outlive a parent that lost track of us
        SteppingIO io(*m_Shared);
        auto manager = MakeManager();
        manager->SetFileIO(&io);
        manager->LoadAll();
        Script script(seed, m_Shared->target);
        for (int i = 0; i < kOpsPerRun; ++i)
        {
            Op op = script.Next(*manager);
            StepClass what = ClassOf(op.kind, CreatedCount(*manager));
            m_Shared->kind = what.kind;
            m_Shared->count = what.count;
            m_Shared->steps = 0;
            ++m_Shared->begun;
            Apply(*manager, op);
            if (what.kind == m_Shared->target.what.kind && what.count == m_Shared->target.what.count &&
                m_Shared->targetSteps < 0)
                m_Shared->targetSteps = m_Shared->steps.load();
            ++m_Shared->finished;
        }
        _exit(0);
    }

    struct Trial
    {
        bool parked = false;
        bool killed = false;
        StepClass what{-1, -1};
        int step = -1; // the step in progress when killed; -1 before the first
        int targetSteps = -1;
        std::chrono::nanoseconds runTime{};
    };

    // One child from the profiles now on disk; `delay` > 0 kills it that long
    // after its first operation began. Checks what the next start shows.
    Trial RunTrial(const Target& target, std::chrono::nanoseconds delay, uint32_t seed)
    {
        std::vector<State> states;
        {
            auto replay = QuietLoad();
            replay->SetFolderPath(L""); // replays in memory only
            states.push_back(Snapshot(*replay));
            Script script(seed, target);
            for (int i = 0; i < kOpsPerRun; ++i)
            {
                Apply(*replay, script.Next(*replay));
                states.push_back(Snapshot(*replay));
            }
        }

        m_Shared->~Shared();
        m_Shared = new (m_Shared) Shared();
        m_Shared->target = target;
        auto start = std::chrono::steady_clock::now();
        Trial trial;
        pid_t pid = -1;
        if (write(m_Commands, &seed, sizeof seed) != sizeof seed ||
            read(m_Reports, &pid, sizeof pid) != sizeof pid || pid <= 0)
        {
            ADD_FAILURE() << "no child started";
            return trial;
        }
        int status = 0;
        bool exited = false;
        auto done = [&]
        {
            pollfd report{m_Reports, POLLIN, 0};
            if (!exited && poll(&report, 1, 0) > 0)
                exited = read(m_Reports, &status, sizeof status) == sizeof status;
            return exited;
        };
        if (target.step >= 0)
            while (!m_Shared->parked && !done())
                std::this_thread::sleep_for(std::chrono::microseconds(20));
        else if (delay.count() > 0)
        {
            while (m_Shared->begun == 0 && !done())
                std::this_thread::yield();
            std::this_thread::sleep_for(delay);
        }
        if (!done())
        {
            kill(pid, SIGKILL);
            if (read(m_Reports, &status, sizeof status) != sizeof status)
                ADD_FAILURE() << "lost the child";
            trial.killed = true;
        }
        trial.runTime = std::chrono::steady_clock::now() - start;
        if (!trial.killed)
        {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child ended with " << status;
        }
        trial.parked = m_Shared->parked;
        trial.targetSteps = m_Shared->targetSteps;
        trial.what = {m_Shared->kind, m_Shared->count};
        trial.step = trial.parked ? target.step : m_Shared->steps - 1;

        int begun = m_Shared->begun, finished = m_Shared->finished;
        std::string log;
        State loaded = Snapshot(*QuietLoad(&log));
        EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("corrupted")));
        EXPECT_EQ(loaded.current, QuietLoad()->GetCurrentIndex())
            << "the current profile must be created or none";
        bool before = finished < begun && begun > 0 && loaded == states[size_t(begun - 1)];
        bool after = loaded == states[size_t(begun)];
        EXPECT_TRUE(before || after) << "killed in operation " << begun << " (" << kKindNames[trial.what.kind]
                                     << ", step " << trial.step << "): loaded " << Describe(loaded)
                                     << "; before " << Describe(states[size_t(std::max(begun - 1, 0))])
                                     << "; after " << Describe(states[size_t(begun)]);
        for (const auto& entry : fs::directory_iterator(m_Folder))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        EXPECT_THAT(ReadBytes(File("players.dat")), ::testing::Not(::testing::HasSubstr("pending")));
        return trial;
    }

    Shared* m_Shared = nullptr;
    pid_t m_Server = -1;
    int m_Commands = -1;
    int m_Reports = -1;
};
} // namespace

TEST_F(ProfileKillTest, KilledAtAnyMomentTheNextStartShowsTheSetBeforeOrAfterTheOperation)
{
    std::vector<StepClass> classes;
    for (int count = 0; count < kMaxProfiles; ++count)
        classes.push_back({Create, count});
    for (int count = 2; count <= kMaxProfiles; ++count)
        classes.push_back({Delete, count});
    classes.push_back({Rename, -1});
    classes.push_back({Choose, -1});

    std::set<std::tuple<int, int, int>> hit;
    std::map<StepClass, int> stepsOf;
    uint32_t seed = 1;
    int kills = 0;
    std::chrono::nanoseconds runTime{};
    int runOps = 0;
    for (const StepClass& what : classes)
        for (int step = 0;; ++step)
        {
            SCOPED_TRACE(std::string(kKindNames[what.kind]) + " at " + std::to_string(what.count) +
                         ", step " + std::to_string(step));
            Trial trial = RunTrial({what, step}, {}, seed++);
            if (HasFailure())
                return;
            if (trial.parked)
            {
                ++kills;
                hit.insert({what.kind, what.count, step});
                continue;
            }
            // Ran past its last step: that is how many it has.
            ASSERT_LE(trial.targetSteps, step);
            stepsOf[what] = step;
            runTime += trial.runTime;
            runOps += kOpsPerRun;
            break;
        }

    // Random moments, mostly inside a step rather than between two.
    std::mt19937 rng(7);
    auto perOp = runTime / std::max(runOps, 1);
    for (int i = 0; i < 100; ++i)
    {
        auto delay =
            std::chrono::nanoseconds(1 + rng() % uint64_t(std::max<int64_t>(perOp.count() * 3, 1000)));
        Trial trial = RunTrial({}, delay, seed++);
        if (HasFailure())
            return;
        if (trial.killed)
            ++kills;
        if (trial.killed && trial.step >= 0 && trial.what.kind >= 0)
            hit.insert({trial.what.kind, trial.what.count, trial.step});
    }

    int total = 0, covered = 0;
    for (const auto& [what, steps] : stepsOf)
    {
        EXPECT_GT(steps, 0) << kKindNames[what.kind];
        for (int step = 0; step < steps; ++step)
        {
            ++total;
            bool wasHit = hit.count({what.kind, what.count, step}) > 0;
            covered += wasHit ? 1 : 0;
            EXPECT_TRUE(wasHit) << kKindNames[what.kind] << " at " << what.count << ", step " << step;
        }
    }
    std::cout << kills << " kills hit " << covered << " of the " << total << " steps of " << stepsOf.size()
              << " kinds of operation\n";
    RecordProperty("steps", total);
    RecordProperty("steps_hit", covered);
}

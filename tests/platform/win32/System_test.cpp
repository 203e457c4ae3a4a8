/*
 * Checks a set of Win32 calls on a host that has setenv and /proc: the data folder, the module
 * file name, path cutting, screen metrics, library lookup and the multimedia timer. The tests
 * steer the answers from outside, through environment variables and through the win32 hooks for
 * the file name, the desktop and the clock. Those settings outlive the call they were made for, so
 * a test puts them back: EnvGuard does it for variables at scope end, and the hooks are reset by
 * passing null or zeros or by ClearManualTime.
 */
#include "win32/TestHooks.h"
#include "win32/Windows.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// Widens byte by byte, which is right for ASCII paths only; a UTF-8 character of two bytes would
// come out as two wide characters.
std::wstring Wide(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

// Restores one variable at scope end. The flag had tells an unset variable from an empty one, and
// old is a copy because setenv may invalidate what getenv returned. The name is kept as a pointer,
// so pass a literal.
struct EnvGuard
{
    explicit EnvGuard(const char* name) : name(name)
    {
        if (const char* v = std::getenv(name))
            old = v, had = true;
    }
    ~EnvGuard()
    {
        if (had)
            setenv(name, old.c_str(), 1);
        else
            unsetenv(name);
    }
    const char* name;
    std::string old;
    bool had = false;
};

TEST(AppDataFolder, XdgDataHomeOrHomeLocalShareMadeWithParents)
{
    qortest::TempFolder tmp;
    // Declared after the folder, so the variables are restored before the folder goes.
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    wchar_t path[MAX_PATH];

    setenv("XDG_DATA_HOME", tmp.PathOf("x/y/z").c_str(), 1);
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE));
    EXPECT_EQ(std::wstring(path), Wide(tmp.PathOf("x/y/z")));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.PathOf("x/y/z")));

    // A relative data home is not used, as the desktop's rules say.
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    setenv("HOME", tmp.PathOf("home").c_str(), 1);
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE));
    EXPECT_EQ(std::wstring(path), Wide(tmp.PathOf("home/.local/share")));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.PathOf("home/.local/share")));

    EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, 0x0005, FALSE)); // only the application data

    // A file in the way is not a folder.
    tmp.Write("file", "x");
    setenv("XDG_DATA_HOME", tmp.PathOf("file").c_str(), 1);
    EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE));
}

TEST(ModuleFileName, TheExecutableOrItsOverride)
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    ASSERT_GT(n, 0u);
    std::string exe(4096, '\0');
    // readlink writes no terminator and returns the length, so the string is cut to that length.
    exe.resize(size_t(readlink("/proc/self/exe", exe.data(), exe.size() - 1)));
    EXPECT_EQ(std::wstring(path, n), Wide(exe));

    win32::SetModuleFileNameOverride(L"/games/qor/bin/qor");
    // The count leaves out the terminator: the path has 18 characters.
    EXPECT_EQ(GetModuleFileNameW(nullptr, path, MAX_PATH), 18u);
    EXPECT_STREQ(path, L"/games/qor/bin/qor");
    // Too small: truncated, terminated, and the error says so.
    EXPECT_EQ(GetModuleFileNameW(nullptr, path, 5), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // The return value equals the buffer size, 5, but the text has four characters, since the
    // terminator takes the fifth place.
    EXPECT_STREQ(path, L"/gam");
    win32::SetModuleFileNameOverride(nullptr);
}

TEST(PathRemoveFileSpec, CutsTheLastComponent)
{
    struct Case
    {
        const wchar_t* in;
        const wchar_t* out;
        BOOL changed;
    };
    const Case cases[] = {
        {L"/opt/Game/qor", L"/opt/Game", TRUE},
        {L"C:\\Game\\qor.exe", L"C:\\Game", TRUE},
        {L"/qor", L"/", TRUE},
        {L"/", L"/", FALSE},
        {L"qor", L"", TRUE},
        {L"", L"", FALSE},
    };
    for (const Case& c : cases)
    {
        // The call edits its argument in place, so each case is copied out of its literal first.
        wchar_t buffer[64];
        wcscpy(buffer, c.in);
        EXPECT_EQ(PathRemoveFileSpecW(buffer), c.changed) << c.in;
        EXPECT_STREQ(buffer, c.out);
    }
}

TEST(SystemQueries, DesktopMetricsDpiAndLookups)
{
    win32::SetDesktopOverride(1280, 800, 120);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 800);
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1280);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 800);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 120);
    ReleaseDC(nullptr, dc);
    win32::SetDesktopOverride(0, 0, 0);
    {
        EnvGuard scale("GDK_SCALE");
        unsetenv("GDK_SCALE");
        // The base is 96 and the scale multiplies it: 96 * 2 = 192 below.
        EXPECT_EQ(GetDeviceCaps(GetDC(nullptr), LOGPIXELSY), 96); // a physical DPI is no scale
        setenv("GDK_SCALE", "2", 1);
        EXPECT_EQ(GetDeviceCaps(GetDC(nullptr), LOGPIXELSY), 192);
    }
    // Without the override the size depends on the machine, so only its sign can be checked.
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);

    HMODULE user32 = LoadLibraryW(L"USER32.DLL");
    ASSERT_NE(user32, nullptr);
    EXPECT_NE(GetProcAddress(user32, "SetProcessDPIAware"), nullptr);
    EXPECT_EQ(GetProcAddress(user32, "NoSuchEntry"), nullptr);
    EXPECT_EQ(LoadLibraryW(L"gdi32.dll"), nullptr);
    // The low byte of the version is the major number, so this asks for 6 or more.
    EXPECT_GT(GetVersion() & 0xFF, 5u);
    FreeLibrary(user32);
}

TEST(Timer, ManualClockAndPeriods)
{
    // Two milliseconds before the 32-bit counter wraps: adding 5 passes zero and gives 3.
    win32::SetManualTime(0xFFFFFFFEu, true);
    EXPECT_EQ(timeGetTime(), 0xFFFFFFFEu);
    Sleep(5); // advances instead of blocking
    EXPECT_EQ(timeGetTime(), 3u);
    win32::ClearManualTime();
    DWORD a = timeGetTime();
    DWORD b = timeGetTime();
    EXPECT_LE(DWORD(b - a), 1000u);
    EXPECT_EQ(timeBeginPeriod(1), UINT(TIMERR_NOERROR));
    EXPECT_EQ(timeEndPeriod(1), UINT(TIMERR_NOERROR));
}
} // namespace

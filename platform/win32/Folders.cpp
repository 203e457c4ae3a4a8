/*
 * Finds the user's data folder, makes it with its missing parents and returns it as wide text.
 * SHGetSpecialFolderPathW takes an absolute XDG_DATA_HOME or else builds on HomeFolder, and
 * MakeFolders has to succeed before the caller's buffer is written.
 */
#include "win32/Internal.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    if (passwd* pw = getpwuid(getuid()))
        if (pw->pw_dir && *pw->pw_dir)
            return pw->pw_dir;
    return std::string();
}

// mkdir -p: true when the folder exists at the end.
bool MakeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    // "/a/b" makes "/a", then "/a/b"; starting at 1 skips the root slash.
    for (size_t pos = 1; pos <= path.size(); ++pos)
    {
        if (pos < path.size() && path[pos] != '/')
            continue;
        std::string part = path.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // mkdir also reports EEXIST for a plain file, so the final path is checked to be a folder.
    struct stat st
    {
    };
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

BOOL SHGetSpecialFolderPathW(HWND, LPWSTR path, int folder, BOOL)
{
    if (!path || folder != CSIDL_APPDATA)
        return FALSE;
    // The data home is made whether or not creation was asked for: on
    // Windows it always exists.
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored, as if unset.
    if (xdg && xdg[0] == '/')
        base = xdg;
    else
    {
        std::string home = HomeFolder();
        if (home.empty())
            return FALSE;
        base = home + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    if (!MakeFolders(base))
        return FALSE;
    std::wstring wide = win32::detail::FromUtf8(base.c_str());
    if (wide.size() >= MAX_PATH)
        return FALSE;
    wide.copy(path, wide.size());
    path[wide.size()] = L'\0';
    return TRUE;
}

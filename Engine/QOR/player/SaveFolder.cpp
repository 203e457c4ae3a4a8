#include "QOR/player/SaveFolder.h"

#include "QOR/core/Log.h"
#include "QOR/core/StringUtils.h"

namespace QOR
{
std::wstring BuildSaveFolder(const std::string& publisher, const std::string& company,
                             const std::string& product, CSaveFileIO& io)
{
    std::wstring path = io.GetAppDataPath();
    // Without the application-data folder there is no safe place for saves:
    // the names alone would land at the root of the file system.
    if (path.empty())
    {
        LogInfo("Error: no application data folder, profiles are not saved");
        return std::wstring();
    }
    // The application-data folder itself may be missing on a fresh account.
    for (size_t slash = path.find(L'/', 1); slash != std::wstring::npos; slash = path.find(L'/', slash + 1))
        io.MakeFolder(path.substr(0, slash));
    io.MakeFolder(path);
    if (!publisher.empty())
    {
        path += L"/" + Utf8ToWide(publisher);
        io.MakeFolder(path);
    }
    path += L"/" + Utf8ToWide(company);
    io.MakeFolder(path);
    path += L"/" + Utf8ToWide(product);
    io.MakeFolder(path);
    return path + L"/";
}
} // namespace QOR

/*
 * Declares the file operations the engine works through, so that callers need not know whether
 * data comes from an archive or a loose file.
 */
#pragma once
#include "QOR/fs/FileData.h"

#include <cstdio>
#include <string>
#include <vector>

namespace QOR
{
// Data paths are narrow UTF-8 with "/" separators, relative to the data root;
// operating-system paths (save folder, module path) are wide.
class IFileSystem
{
public:
    virtual ~IFileSystem() = default;

    virtual void OpenPack() = 0;
    // The A methods take narrow paths and the W methods wide ones, as in Win32.
    virtual bool CreateDirectoryA(const std::string& path) = 0;
    virtual std::wstring GetCurrentDir() = 0;
    virtual bool SetCurrentDir(const std::wstring& path) = 0;
    virtual bool IsDirectory(const std::string& path) = 0;
    virtual std::wstring GetAppDataPath() = 0;
    virtual std::wstring GetModulePath() = 0;
    virtual std::vector<std::string> ListDirectory(const std::string& path) = 0;
    // Check failed before using the data, because an empty file is a success with size 0.
    virtual FileData ReadFile(const std::string& path, const std::string& mode) = 0;
    // Gives a raw handle, which the caller closes.
    virtual FILE* OpenFile(const std::string& path, const std::string& mode) = 0;
    virtual bool WriteFileA(const std::string& path, const void* bytes, uint32_t length) = 0;
    virtual bool DeleteFileA(const std::string& path) = 0;
    virtual bool IsFileExists(const std::string& path) = 0;
    virtual bool CreateDirectoryW(const std::wstring& path) = 0;
    virtual bool WriteFileW(const std::wstring& path, const void* bytes, uint32_t length) = 0;
    virtual bool DeleteFileW(const std::wstring& path) = 0;
};
} // namespace QOR

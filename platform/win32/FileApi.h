#pragma once
// The Windows file and folder calls the engine makes, over POSIX. Wide paths
// are converted to UTF-8; data paths stay case-sensitive. Handles returned
// by FindFirstFileW are closed with FindClose.
#include "win32/WinTypes.h"

#include <cstdio>

#ifndef MAX_PATH
#define MAX_PATH 260
#endif
#ifndef INVALID_FILE_ATTRIBUTES
#define INVALID_FILE_ATTRIBUTES ((DWORD)0xFFFFFFFF)
#endif
#ifndef FILE_ATTRIBUTE_DIRECTORY
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#endif
#ifndef FILE_ATTRIBUTE_NORMAL
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#endif
#ifndef INVALID_HANDLE_VALUE
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#endif
#ifndef MOVEFILE_REPLACE_EXISTING
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#endif
#ifndef MOVEFILE_WRITE_THROUGH
#define MOVEFILE_WRITE_THROUGH 0x00000008
#endif

struct WIN32_FIND_DATAW
{
    DWORD dwFileAttributes;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    WCHAR cFileName[MAX_PATH];
};

// The pattern is a folder followed by "/*" or "\*" (every entry, "." and ".."
// included, in the order the system gives them). INVALID_HANDLE_VALUE when the
// folder cannot be searched or is empty.
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data);
BOOL FindNextFileW(HANDLE search, WIN32_FIND_DATAW* data);
BOOL FindClose(HANDLE search);

DWORD GetFileAttributesW(LPCWSTR path);
BOOL CreateDirectoryW(LPCWSTR path, void* security);
BOOL CreateDirectoryA(LPCSTR path, void* security);
BOOL DeleteFileW(LPCWSTR path);
BOOL DeleteFileA(LPCSTR path);
// Number of characters written without the terminator; when the buffer is too
// small, the size needed including it, and nothing is written.
DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer);
BOOL SetCurrentDirectoryW(LPCWSTR path);
// Atomic replace: with MOVEFILE_WRITE_THROUGH the rename is made durable
// (the folder is synced) before it returns.
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);

// The C runtime's wide open. As on Windows, a folder never opens as a file.
FILE* _wfopen(const wchar_t* path, const wchar_t* mode);
int _fileno(FILE* file);
// Flushes the descriptor's data to the disk; 0 on success.
int _commit(int fd);

// The running executable's full path, UTF-8 converted to wide; the length
// written, 0 on failure. Stands in for the module query of the window layer.
DWORD QorExecutablePathW(LPWSTR buffer, DWORD size);
// $XDG_DATA_HOME, or $HOME/.local/share; empty when neither is known.
DWORD QorAppDataFolderW(LPWSTR buffer, DWORD size);

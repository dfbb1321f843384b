/*
 * Converts between UTF-8 and UTF-16 with the Windows code-page calls, turns separators around for
 * paths, and maps Windows error codes to errno values.
 */
#include "wide_text.h"

#include <cerrno>
#include <climits>
#include <windows.h>

namespace platform {

std::wstring wide_text(const std::string& utf8)
{
    // The conversion calls take int lengths, so longer text cannot be passed; empty text returns
    // at once because a zero length would make the call fail.
    if (utf8.empty() || utf8.size() > INT_MAX)
        return {};
    // The first call, with no buffer, only measures; the second fills exactly that many
    // characters, and no terminating null is written or needed.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
    return wide;
}

std::wstring wide_path(const std::string& utf8)
{
    std::wstring wide = wide_text(utf8);
    // Every "/" becomes "\", so "C:/a\b" comes out "C:\a\b"; nothing else about the path is
    // checked.
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    return wide;
}

std::string utf8_text(const std::wstring& wide)
{
    // The same limits as wide_text, in the other direction.
    if (wide.empty() || wide.size() > INT_MAX)
        return {};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string utf8_path(const std::wstring& wide)
{
    std::string utf8 = utf8_text(wide);
    // Only backslashes change, so a path from the wide calls reads the same on both systems.
    for (char& c : utf8)
        if (c == '\\')
            c = '/';
    return utf8;
}

// Codes grouped together mean the same failure to the program: a missing drive or network share is
// ENOENT like a missing file, and any code not listed becomes EIO.
int errno_of(unsigned long windows_error)
{
    switch (windows_error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
        return EBUSY;
    case ERROR_LOCK_VIOLATION:
        return EWOULDBLOCK;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
        return ENODEV;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return ENOSYS;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    default:
        return EIO;
    }
}

// Must follow the failing call directly, before anything else can change GetLastError; callers
// return its -1 as a POSIX call would.
int failed()
{
    errno = errno_of(GetLastError());
    return -1;
}

} // namespace platform

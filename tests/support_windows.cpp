// The test support of the Windows build: test folders in the user's
// temporary folder, listings and times through the C++ library's wide
// calls, and the file index through the system's own.
#include "support.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace testing_support {

namespace {

std::filesystem::path file_path(const std::string& path)
{
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string utf8_of(const std::filesystem::path& path)
{
    // The generic form uses '/', matching the separator that `TempDir::file` joins with.
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

TempDir::TempDir()
{
    // The atomic counter, the process id and the tick count keep names apart across threads and
    // processes. `create_directory` returns false for a name that exists or fails, which leads to
    // the next of at most 100 attempts.
    static std::atomic<unsigned> made{0};
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "chengzhang-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(made++) + "-" + std::to_string(GetTickCount64() % 100000);
        std::error_code error;
        if (std::filesystem::create_directory(base / name, error)) {
            path_ = utf8_of(base / name);
            return;
        }
    }
    throw std::runtime_error("cannot make a test folder in " + utf8_of(base));
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Errors are ignored so the destructor never throws.
    std::filesystem::remove_all(file_path(path_), ignored);
}

std::vector<std::string> entries_of(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened sets `error` and yields no entries, so the list is empty. The
    // iterator never yields "." or "..".
    for (const auto& entry : std::filesystem::directory_iterator(file_path(folder), error))
        names.push_back(utf8_of(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

void date_back(const std::string& path, int minutes)
{
    std::error_code error;
    // Only the last write time is set.
    const auto then = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(minutes);
    std::filesystem::last_write_time(file_path(path), then, error);
    if (error)
        throw std::runtime_error("cannot date back " + path);
}

std::uint64_t inode_of(const std::string& path)
{
    const std::wstring wide = file_path(path).wstring();
    // Backup semantics let CreateFileW open a folder as well as a file. Read-attributes access
    // with every share mode avoids conflicts with handles already held by others.
    const HANDLE file = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!known)
        throw std::runtime_error("cannot examine " + path);
    // The two 32-bit halves are joined as high << 32 | low.
    return (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

} // namespace testing_support

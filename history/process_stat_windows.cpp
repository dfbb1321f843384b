#include "lost_lessons.h"
#include "process_stat.h"

#include <windows.h>

#include <optional>

namespace history {

namespace {

// When the process began, in FILETIME's 100 ns since 1601, and whether it
// still runs; none where no process has the number (or it may not be
// examined).
struct ProcessTimes {
    std::int64_t start = 0;
    bool running = false;
};

std::optional<ProcessTimes> process_times(std::int64_t process)
{
    if (process <= 0 || process > 0xffffffffLL)
        return std::nullopt;
    const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(process));
    if (!handle)
        return std::nullopt;
    FILETIME created{}, exited{}, kernel{}, user{};
    DWORD code = 0;
    const bool known = GetProcessTimes(handle, &created, &exited, &kernel, &user) && GetExitCodeProcess(handle, &code);
    CloseHandle(handle);
    if (!known)
        return std::nullopt;
    const std::int64_t start = std::int64_t((std::uint64_t(created.dwHighDateTime) << 32) | created.dwLowDateTime);
    return ProcessTimes{start, code == STILL_ACTIVE};
}

} // namespace

std::int64_t process_start_ticks(std::int64_t process)
{
    const auto times = process_times(process);
    return times ? times->start : 0;
}

bool process_lives(std::int64_t process, std::int64_t start)
{
    const auto times = process_times(process);
    return times && times->start == start && times->running;
}

} // namespace history

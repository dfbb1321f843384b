/*
 * The Windows form of process_stat opens the process for limited querying and takes its creation
 * FILETIME as the start. It counts the process as running while its exit code is STILL_ACTIVE, and
 * closes the handle before answering.
 */
#include "process_stat.h"

#include <windows.h>

namespace history {

std::optional<ProcessStat> process_stat(std::int64_t process)
{
    // Process numbers are DWORDs, so a number past 32 bits can name no process.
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
    return ProcessStat{start, code == STILL_ACTIVE};
}

} // namespace history

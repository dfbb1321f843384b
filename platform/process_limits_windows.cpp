#include "process_limits.h"

#include <windows.h>
#include <psapi.h>

namespace platform {

// A job of its own holds the caps; the process ends with the job's handle
// still open, so nothing else needs to keep it.
void limit_this_process(std::uint64_t more_memory_bytes, unsigned cpu_seconds)
{
    PROCESS_MEMORY_COUNTERS used{};
    GetProcessMemoryInfo(GetCurrentProcess(), &used, sizeof used);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_PROCESS_TIME;
    limits.ProcessMemoryLimit = SIZE_T(used.PagefileUsage + more_memory_bytes);
    limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart = LONGLONG(cpu_seconds) * 10000000;
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job)
        return;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
        !AssignProcessToJobObject(job, GetCurrentProcess()))
        CloseHandle(job);
}

} // namespace platform

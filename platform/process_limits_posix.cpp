/*
 * Caps the address space at the memory mapped now plus `more_memory_bytes`, and processor time at
 * `cpu_seconds`.
 */
#include "process_limits.h"

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

void limit_this_process(std::uint64_t more_memory_bytes, unsigned cpu_seconds)
{
    // The first number in statm is the process's size in pages; unread, it stays 0 and the cap is
    // the extra bytes alone.
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    const rlimit memory{rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + rlim_t(more_memory_bytes), RLIM_INFINITY};
    // The soft limit signals at `cpu_seconds`; the hard limit ends the process one second later.
    const rlimit seconds{cpu_seconds, rlim_t(cpu_seconds) + 1};
    ::setrlimit(RLIMIT_AS, &memory);
    ::setrlimit(RLIMIT_CPU, &seconds);
}

} // namespace platform

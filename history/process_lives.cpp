/*
 * Asks process_stat about a process number. It reports the start time, or 0 where the process
 * cannot be examined, and whether the process lives with the same start.
 */
#include "lost_lessons.h"
#include "process_stat.h"

namespace history {

std::int64_t process_start_ticks(std::int64_t process)
{
    const auto stat = process_stat(process);
    return stat ? stat->start : 0;
}

bool process_lives(std::int64_t process, std::int64_t start)
{
    const auto stat = process_stat(process);
    return stat && stat->start == start && stat->running;
}

} // namespace history

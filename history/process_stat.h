#pragma once

#include <cstdint>
#include <optional>

namespace history {

// What the system says of the process numbered `process`: when it began
// (clock ticks since boot on Linux, FILETIME's 100 ns on Windows) and
// whether it still runs. None where no process has the number, or it may
// not be examined. Each system's own.
struct ProcessStat {
    std::int64_t start = 0;
    bool running = false;
};
std::optional<ProcessStat> process_stat(std::int64_t process);

// Whether the process numbered `process` of this boot runs and began at
// `start`: a number the system gave again to another program began later.
bool process_lives(std::int64_t process, std::int64_t start);

} // namespace history

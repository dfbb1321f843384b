#pragma once

#include <cstdint>

namespace history {

// Whether the process numbered `process` of this boot runs and began at
// `start` (clock ticks since boot): a number the system gave again to
// another program began later. A process that ended but was not yet
// waited for by its parent runs no more.
bool process_lives(std::int64_t process, std::int64_t start);

} // namespace history

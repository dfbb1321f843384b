#pragma once

// Caps on what this process may take, for a helper that reads a file from
// outside: memory beyond what it holds now, and processor time. A cap the
// system refuses is left off; the parent's time limit still holds.

#include <cstdint>

namespace platform {

void limit_this_process(std::uint64_t more_memory_bytes, unsigned cpu_seconds);

} // namespace platform

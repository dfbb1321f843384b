#pragma once

#include <sys/types.h>

namespace scores {

// "a directory", "a FIFO", ... for messages about an entry's type.
const char* file_kind(mode_t mode);

} // namespace scores

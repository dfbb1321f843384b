#pragma once

namespace scores {

// "a directory", "a FIFO", ... for messages about an entry's type.
const char* file_kind(unsigned mode);

} // namespace scores

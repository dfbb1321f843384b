#pragma once

#include "lesson_save.h"

#include <sys/stat.h>

namespace scores {

// What a stat says of a file, as start-up or a save remembers it.
SeenFile seen_from(const struct stat& st);

// Whether `st` is still the file that was seen: the same device and inode,
// size and modification time.
bool same_as_seen(const SeenFile& seen, const struct stat& st);

} // namespace scores

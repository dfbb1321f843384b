#pragma once

#include "file_calls.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace scores {

// What one stat says of a file: enough to tell, without reading it, that
// it is still the file that was seen.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    timespec modified{};
};

// A score file as start-up read it or a save wrote it, its links followed.
// Its identity tells an unchanged file with one stat; where that differs
// (another copy saved, another stick stands at the same place, the same
// stick came back with another device number) the digest of its bytes
// tells whether the content changed all the same.
struct SeenFile {
    bool present = false;
    std::optional<FileIdentity> identity;  // none where a save could not examine what it wrote
    std::string digest;
};

// What a stat and a digest say of a file, as start-up or a save remembers it.
SeenFile seen_from(const platform::Stat& st, std::string digest);

// Whether `st` is still the file that was seen by all a stat tells: the
// same device and inode, size and modification time to the nanosecond.
bool same_as_seen(const SeenFile& seen, const platform::Stat& st);

// Whether `found` holds the bytes that were seen, wherever it stands now.
bool same_bytes(const SeenFile& seen, const SeenFile& found);

} // namespace scores

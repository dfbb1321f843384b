#pragma once

// The system calls a record's writers share: its lock, its sync, and
// whether its last line is ended.

#include "file_calls.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace history {

// Takes the record's lock, which tells other copies of the program that
// its lesson runs. Throws scores::ScoreError with EWOULDBLOCK where another
// holds it; a file system without locks (some network folders) goes on
// without.
void lock_record(int fd, const std::string& path);

// fdatasync, or fsync where the file system refuses that; throws
// scores::ScoreError of Step::sync.
void sync_record(int fd, const std::string& path);

// Opens a record (or the list beside the records) for reading: no link
// followed, no wait on a FIFO, nothing but a regular file taken; `st`
// says what it is. Throws scores::ScoreError; the descriptor is the
// caller's.
int open_record(const std::string& path, platform::Stat& st);

// Up to `size` bytes at `offset`, fewer only at the file's end; throws
// scores::ScoreError of Step::read.
std::string read_at(int fd, std::uint64_t offset, std::size_t size, const std::string& path);

// Whether the file open for reading at `fd` is empty or ends in "\n".
bool ends_its_line(int fd, const std::string& path);

} // namespace history

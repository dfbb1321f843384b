#pragma once

#include "error.h"

#include <string>
#include <string_view>
#include <utility>

namespace scores {

// Owns an open file descriptor and closes it on every path.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor over; this one then owns nothing.
    int release() { return std::exchange(fd_, -1); }
    // Closes now and reports the result (a close can fail after a write).
    int close();
    // Closes what it owns, if anything, and owns `fd` from now on.
    void reset(int fd);

private:
    int fd_;
};

// Writes every byte, going on after interruptions; returns 0, or the errno
// of the write that failed (EIO for a write that took nothing).
int write_fully(int fd, std::string_view bytes);

// Writes every byte or throws ScoreError of `step` with the errno; EPERM
// on a file system with no free block left is ENOSPC, a full disk.
void write_all(int fd, std::string_view bytes, Step step);

// fsync, ignoring only "not supported here" (pipes, some devices); throws
// ScoreError of Step::sync.
void sync_file(int fd, const char* what);

// The folder that holds `path` ("." for a bare name), and the entry's own name.
std::string folder_of(const std::string& path);
std::string base_of(const std::string& path);

// Makes a rename in the folder that holds `path` durable. A folder that its
// permissions do not let this user open is left to the system: the file
// itself is on disk and in place by then.
void sync_folder_of(const std::string& path);

// Follows a chain of symbolic links to the entry it ends at, which need not
// exist; the path itself when it is no link. Throws ScoreError of
// Step::check_target for a loop, or naming the entry that cannot be
// examined (a link's target on a stick pulled out); of Step::foreign_link
// naming a link that the system would not follow either (another user's
// in a sticky folder anyone may write to).
std::string follow_links(const std::string& path);

} // namespace scores

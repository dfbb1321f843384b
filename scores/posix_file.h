#pragma once

#include <string>
#include <string_view>

namespace scores {

// Owns an open file descriptor and closes it on every path.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the result (a close can fail after a write).
    int close();

private:
    int fd_;
};

// Writes every byte, going on after interruptions; returns 0, or the errno
// of the write that failed.
int write_fully(int fd, std::string_view bytes);

// Writes every byte or throws ScoreError with the operating system's text.
void write_all(int fd, std::string_view bytes);

// fsync, ignoring only "not supported here" (pipes, some devices).
void sync_file(int fd, const char* what);

// The folder that holds `path` ("." for a bare name), and the entry's own name.
std::string folder_of(const std::string& path);
std::string base_of(const std::string& path);

// Makes a rename in the folder that holds `path` durable.
void sync_folder_of(const std::string& path);

// Follows a chain of symbolic links to the entry it ends at, which need not
// exist; the path itself when it is no link.
std::string follow_links(const std::string& path);

} // namespace scores

#pragma once

// The file calls of the save, the merge and the history, written once for
// both systems: POSIX's own calls on Linux; on Windows the wide (UTF-16)
// calls, so that a teacher's Chinese folder names reach the system intact.
// Paths are UTF-8 with "/" between folders. Every call answers as its POSIX
// namesake does: -1 (or none) with errno set to the cause.

#include "error_numbers.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

#ifdef _WIN32
// What POSIX flags the Windows side has no use for mean nothing there.
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#define LOCK_SH 1
#define LOCK_EX 2
#define LOCK_NB 4
#define LOCK_UN 8
#ifndef S_ISLNK
#define S_ISLNK(mode) false
#endif
#ifndef S_ISSOCK
#define S_ISSOCK(mode) false
#endif
#else
#include <sys/file.h>
#endif

namespace platform {

#ifdef _WIN32
// A stat's device is the volume's own serial number, the same wherever and
// whenever the stick is plugged in; on Linux a stick put back gets a new one.
constexpr bool device_is_the_volume = true;

// What a stat says of a file on Windows: the volume's serial number for
// its device, the file index for its inode.
struct Stat {
    std::uint64_t st_dev = 0;
    std::uint64_t st_ino = 0;
    std::int64_t st_size = 0;
    unsigned st_mode = 0;
    unsigned st_nlink = 0;
    unsigned st_uid = 0;
    unsigned st_gid = 0;
    timespec st_mtim{};
};
#else
constexpr bool device_is_the_volume = false;
using Stat = struct stat;
#endif

int open(const std::string& path, int flags, int mode = 0);
int stat(const std::string& path, Stat& st);
int lstat(const std::string& path, Stat& st);
int fstat(int fd, Stat& st);
// The last part of `path` may be a link: its text (never on Windows, which
// the program's files do not link).
std::optional<std::string> read_link(const std::string& path);

std::int64_t read(int fd, void* buffer, std::size_t size);
std::int64_t write(int fd, const void* bytes, std::size_t size);
std::int64_t pread(int fd, void* buffer, std::size_t size, std::int64_t offset);
int ftruncate(int fd, std::int64_t length);
// Reserves the blocks of `length` bytes without changing the file's length
// (fallocate's FALLOC_FL_KEEP_SIZE); ENOSYS where the system cannot.
int reserve_space(int fd, std::int64_t length);
// Makes reads and writes wait again after an open with O_NONBLOCK (which
// kept a FIFO from stopping the open).
void wait_on_reads_and_writes(int fd);
int close(int fd);
int dup(int fd);

// flock's operations (LOCK_EX | LOCK_NB, ...). On Windows a byte-range lock
// far beyond any file's end, which holds across the computers of a
// network share and keeps no reader out.
int flock(int fd, int operation);
int fsync(int fd);
int fdatasync(int fd);

// Renames `from` over `to`, which it replaces at once: never a moment
// without a file of that name. Written through to the disk on Windows.
int rename(const std::string& from, const std::string& to);
int unlink(const std::string& path);
int mkdir(const std::string& path, int mode);
int chdir(const std::string& path);
// Creates a new file of mode 0600 for writing, named `stem` and six more
// characters that make the name new (mkostemp), and sets `stem` to its
// name; -1 with errno where it cannot.
int create_unique(std::string& stem);
// Makes a new folder of mode 0700 the same way (mkdtemp).
int make_unique_folder(std::string& stem);
// Whether this user may write the file (0), else -1 with errno; a
// read-only file refuses on both systems.
int access_for_writing(const std::string& path);

// A descriptor that a lock on the folder is taken on: the folder itself on
// Linux; a hidden lock file in it on Windows, where a folder takes no lock.
int open_for_folder_lock(const std::string& folder);
// A descriptor of the folder, to flush a rename in it to disk. Windows
// writes a rename through with the rename itself and opens no folder for
// that: -1 with EPERM, as a folder that may not be opened.
int open_folder_to_sync(const std::string& folder);
// The rule for links in shared folders (fs.protected_symlinks): in a
// folder anyone may write to that has the sticky bit, a link is followed
// only when it belongs to the user following it or to the folder's owner.
bool foreign_link_in_shared_folder(const Stat& link, const Stat& folder);
// Whether the file belongs to the user this program runs as (always on
// Windows, whose files here have no owner the program compares).
bool owned_by_this_user(const Stat& st);
// An entry of a folder, with its kind where the listing tells it.
struct FolderEntry {
    enum class Kind { regular, other, unknown };
    std::string name;
    Kind kind = Kind::unknown;
};

// The entries of a folder, "." and ".." left out.
std::optional<std::vector<FolderEntry>> folder_entries(const std::string& folder);
// The file system's kind (statfs's type on Linux; a digest of the file
// system's name on Windows), or none.
std::optional<long> file_system_kind(const std::string& path);
// Whether the file system of `fd` has no free block left.
bool no_space_left(int fd);

} // namespace platform

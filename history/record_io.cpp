/*
 * Wraps the system calls that the record's writers and readers share, turning each failure into a
 * scores::ScoreError that names the step and errno. A call interrupted by a signal (EINTR) is
 * tried again. lock_record and sync_record fall back quietly where the file system lacks a
 * feature. open_record and read_at give a reader a regular file and its bytes.
 */
#include "record_io.h"

#include "file_calls.h"

#include "error.h"
#include "file_io.h"

#include <cerrno>

namespace history {

void lock_record(int fd, const std::string& path)
{
    int result = 0;
    do
        result = platform::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    // A file system with no locks lets the lesson go on unlocked. Any other failure, EWOULDBLOCK
    // where another process holds the lock among them, throws.
    if (result == 0 || errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS)
        return;
    throw scores::ScoreError(scores::Step::open, errno, "cannot lock the record " + path);
}

void sync_record(int fd, const std::string& path)
{
    int result = 0;
    do
        result = platform::fdatasync(fd);
    while (result != 0 && errno == EINTR);
    // Only where fdatasync is refused as unsupported is fsync tried. An I/O error from fdatasync
    // is thrown as it is.
    if (result != 0 && (errno == EINVAL || errno == EOPNOTSUPP || errno == ENOSYS)) {
        do
            result = platform::fsync(fd);
        while (result != 0 && errno == EINTR);
    }
    if (result != 0)
        throw scores::ScoreError(scores::Step::sync, errno, "cannot flush the record " + path + " to disk");
}

bool ends_its_line(int fd, const std::string& path)
{
    platform::Stat st {};
    if (platform::fstat(fd, st) != 0)
        throw scores::ScoreError(scores::Step::examine, errno, "cannot examine the record " + path);
    // An empty file counts as ended, so a writer can append a whole line at once.
    if (st.st_size == 0)
        return true;
    char last = 0;
    ssize_t n = 0;
    // pread reads the last byte without moving the descriptor's offset.
    do
        n = platform::pread(fd, &last, 1, st.st_size - 1);
    while (n < 0 && errno == EINTR);
    if (n != 1)
        throw scores::ScoreError(scores::Step::read, n < 0 ? errno : EIO, "cannot read the end of the record " + path);
    return last == '\n';
}

// Opens a record for reading: no link followed, no wait on a FIFO, and
// nothing but a regular file taken. The descriptor is the caller's.
int open_record(const std::string& path, platform::Stat& st)
{
    // The FileDescriptor closes the descriptor if a check below throws. release hands it to the
    // caller only once every check has passed.
    scores::FileDescriptor fd(platform::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        throw scores::ScoreError(scores::Step::open, errno, "cannot open the record " + path);
    if (platform::fstat(fd.get(), st) != 0)
        throw scores::ScoreError(scores::Step::examine, errno, "cannot examine the record " + path);
    if (!S_ISREG(st.st_mode))
        throw scores::ScoreError(scores::Step::not_a_file, 0, "the record " + path + " is no regular file");
    return fd.release();
}

// Up to `size` bytes at `offset`, fewer only at the file's end.
std::string read_at(int fd, std::uint64_t offset, std::size_t size, const std::string& path)
{
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        // pread may return fewer bytes than asked, so the loop goes on from the new offset.
        const ssize_t n = platform::pread(fd, bytes.data() + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw scores::ScoreError(scores::Step::read, errno, "cannot read the record " + path);
        // Zero means end of file; the resize below then drops the bytes never read.
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace history

#include "record_io.h"

#include "error.h"

#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace history {

void lock_record(int fd, const std::string& path)
{
    int result = 0;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0 || errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS)
        return;
    throw scores::ScoreError(scores::Step::open, errno, "cannot lock the record " + path);
}

void sync_record(int fd, const std::string& path)
{
    int result = 0;
    do
        result = ::fdatasync(fd);
    while (result != 0 && errno == EINTR);
    if (result != 0 && (errno == EINVAL || errno == EOPNOTSUPP || errno == ENOSYS)) {
        do
            result = ::fsync(fd);
        while (result != 0 && errno == EINTR);
    }
    if (result != 0)
        throw scores::ScoreError(scores::Step::sync, errno, "cannot flush the record " + path + " to disk");
}

bool ends_its_line(int fd, const std::string& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw scores::ScoreError(scores::Step::examine, errno, "cannot examine the record " + path);
    if (st.st_size == 0)
        return true;
    char last = 0;
    ssize_t n = 0;
    do
        n = ::pread(fd, &last, 1, st.st_size - 1);
    while (n < 0 && errno == EINTR);
    if (n != 1)
        throw scores::ScoreError(scores::Step::read, n < 0 ? errno : EIO, "cannot read the end of the record " + path);
    return last == '\n';
}

} // namespace history

#include "in_place.h"

#include "file_calls.h"

#include "file_io.h"

#include <cerrno>

#include <chrono>
#include <thread>

namespace scores {

namespace {

// Another copy writing the same file holds it for a moment; anything that
// holds it longer makes this save fail rather than hang the window.
constexpr auto lock_patience = std::chrono::seconds(5);

void lock_against_other_copies(int fd)
{
    const auto give_up = std::chrono::steady_clock::now() + lock_patience;
    while (platform::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;  // no locks on this file system
        if (std::chrono::steady_clock::now() > give_up)
            throw ScoreError(Step::write_in_place, EWOULDBLOCK, "another program holds the file");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Reserves the blocks without changing the file's length or content, so a
// full disk shows before the old bytes are touched.
void reserve_space(int fd, std::size_t length)
{
    if (length == 0 || platform::reserve_space(fd, std::int64_t(length)) == 0)
        return;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        throw ScoreError(Step::write_in_place, errno, "cannot reserve the space");
}

void cut_to(int fd, std::size_t length)
{
    if (platform::ftruncate(fd, std::int64_t(length)) != 0)
        throw ScoreError(Step::write_in_place, errno, "cannot cut the file to its new length");
}

} // namespace

void write_in_place(const std::string& target, std::string_view bytes)
{
    const int fd = platform::open(target, O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw ScoreError(Step::write_in_place, errno, "cannot open for writing");
    FileDescriptor file(fd);
    platform::wait_on_reads_and_writes(fd);
    platform::Stat st {};
    if (platform::fstat(fd, st) != 0)
        throw ScoreError(Step::write_in_place, errno, "cannot examine the file");
    const bool regular = S_ISREG(st.st_mode);
    if (regular) {
        lock_against_other_copies(fd);
        reserve_space(fd, bytes.size());
    }
    write_all(fd, bytes, Step::write_in_place);
    if (regular)
        cut_to(fd, bytes.size());
    sync_file(fd, "the file");
    if (file.close() != 0)
        throw ScoreError(Step::write_in_place, errno, "cannot close");
}

} // namespace scores

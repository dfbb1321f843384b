/*
 * Prepares and writes the standard streams on POSIX. prepare_standard_streams is meant to run
 * before any file is opened; write_listing throws when a write fails, while report drops its
 * errors.
 */
#include "console.h"

#include "file_io.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace classroom {

void prepare_standard_streams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        // Only a descriptor that is really closed (EBADF) is replaced. open returns the lowest
        // free number, often fd itself, which then needs no dup2.
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int opened = ::open("/dev/null", O_RDWR);
            if (opened >= 0 && opened != fd) {
                ::dup2(opened, fd);
                ::close(opened);
            }
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
}

void write_listing(std::string_view line)
{
    if (const int error = scores::write_fully(STDOUT_FILENO, line))
        throw std::runtime_error(std::string("cannot write the listing to standard output: ") +
                                 std::strerror(error));
}

void report(std::string_view line)
{
    std::string text(line);
    text += '\n';
    scores::write_fully(STDERR_FILENO, text);
}

} // namespace classroom

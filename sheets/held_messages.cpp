#include "held_messages.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace classroom {

// Where no pipe can be made, the messages show: the export itself goes on.
HeldMessages::HeldMessages()
{
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    std::fflush(stderr);
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0 && ::dup2(ends[1], STDERR_FILENO) < 0) {
        ::close(saved_);
        saved_ = -1;
    }
    if (saved_ < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    // The reading end stays open while held: a write to a pipe that nobody
    // can read raises SIGPIPE.
    reader_ = ends[0];
    ::close(ends[1]);
}

HeldMessages::~HeldMessages()
{
    if (saved_ < 0)
        return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    ::close(reader_);
}

} // namespace classroom

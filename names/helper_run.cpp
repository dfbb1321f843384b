/*
 * Runs a helper program with posix_spawn and collects its standard output through a pipe, bounded
 * in size and wall time. The parent polls the pipe's read end together with a pidfd of the child.
 * It stops when the output ends and the child has exited, when the deadline passes, or when the
 * output would exceed the limit. In the last two cases the child is killed. Once spawned, the
 * child is reaped with waitpid, and HelperRun records how it ended.
 */
#include "helper_run.h"

#include "path_text.h"

#include "file_io.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace names {

namespace {

qint64 now_ms()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    // The clock is monotonic, so changes to the system time do not move the deadline.
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Started with a clean signal mask and default handlers: the helper must
// not inherit the window's blocked or ignored signals.
int spawn(const QByteArray& program, const QByteArray& argument, int out, pid_t& pid)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, out, 1);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ::posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(argument.constData()), nullptr};
    // posix_spawn, unlike posix_spawnp, does not search PATH, so `program` must be a path.
    const int error = ::posix_spawn(&pid, program.constData(), &actions, &attributes, argv, environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return error;
}

// Reads what is there; false at its end.
bool read_some(int fd, HelperRun& run, qint64 most)
{
    std::array<char, 64 * 1024> chunk;
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0)
        return errno == EINTR || errno == EAGAIN;
    if (n == 0)
        return false;
    // Worked example: with most = 100, 90 bytes held and 20 read, the 20 bytes are dropped and the
    // run ends as too_much.
    if (run.out.size() + n > most) {
        run.end = HelperRun::End::too_much;
        return false;
    }
    run.out.append(chunk.data(), qsizetype(n));
    return true;
}

} // namespace

HelperRun run_helper(const QString& program, const QString& argument, int seconds, qint64 most)
{
    HelperRun run;
    int pipe_fds[2];
    // O_CLOEXEC keeps both ends out of the child, except the copy that dup2 makes as its standard
    // output.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        run.status = errno;
        return run;
    }
    scores::FileDescriptor out(pipe_fds[0]);
    scores::FileDescriptor in(pipe_fds[1]);
    pid_t pid = 0;
    if (const int error = spawn(platform::path_bytes(program), platform::path_bytes(argument), in.get(), pid); error != 0) {
        run.status = error;
        return run;
    }
    // The parent closes its own write end here. Without this, read would never return 0 after the
    // child closes its output.
    in.reset(-1);
    // glibc 2.36's <sys/pidfd.h> declares pidfd_open without C linkage.
    const scores::FileDescriptor exited(int(::syscall(SYS_pidfd_open, pid, 0)));
    // Until the output ends and the helper has exited, or time is up.
    run.end = HelperRun::End::exited;
    const qint64 end = now_ms() + qint64(seconds) * 1000;
    // Without a pidfd (an old kernel) the end of the output is the end.
    bool dead = exited.get() < 0;
    while ((out.get() >= 0 || !dead) && run.end == HelperRun::End::exited) {
        // poll ignores a negative descriptor, so a closed pipe or an exited child drops out of the
        // wait.
        std::array<pollfd, 2> ready{pollfd{out.get(), POLLIN, 0}, pollfd{dead ? -1 : exited.get(), POLLIN, 0}};
        const qint64 left = end - now_ms();
        // A deadline already passed counts as a timeout without calling poll.
        const int polled = left > 0 ? ::poll(ready.data(), ready.size(), int(left)) : 0;
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0) {
            run.end = HelperRun::End::timed_out;
            break;
        }
        if (ready[0].revents != 0 && !read_some(out.get(), run, most))
            out.reset(-1);
        // The pidfd becomes readable when the child exits.
        dead = dead || ready[1].revents != 0;
    }
    // The child is killed only on timeout or too much output. A child that exited is only reaped.
    if (run.end != HelperRun::End::exited)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (run.end == HelperRun::End::exited && WIFSIGNALED(status)) {
        run.end = HelperRun::End::signalled;
        run.status = WTERMSIG(status);
    } else if (run.end == HelperRun::End::exited) {
        run.status = WEXITSTATUS(status);
    }
    return run;
}

} // namespace names

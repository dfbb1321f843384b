// Start-up whose main window cannot be built: a report and status 1, never
// an abort, in a process of its own.
#include "startup.h"
#include "support.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {

// `exited` is true only for a normal exit, and `status` stays -1 otherwise. `signal` is nonzero
// only when a signal ended the child.
struct Ended {
    bool exited = false;
    int status = -1;
    int signal = 0;
    std::string err;
};

// Runs start-up with `build` in a child process in `folder`, standard error
// collected, for at most 20 seconds.
Ended start_up_in_child(const std::string& folder, void (*build)())
{
    int err[2];
    if (::pipe(err) != 0)
        throw std::runtime_error("pipe");
    // The child uses the offscreen platform, so no display is needed. Its standard error goes into
    // the pipe. It exits with start-up's status, or with 125 when it cannot enter the folder.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        ::_exit(::chdir(folder.c_str()) == 0 ? classroom::start_up(build) : 125);
    }
    ::close(err[1]);
    Ended ended;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char buffer[4096];
    // Reading ends at end of file, which comes once every writer has closed the pipe, or at the
    // 20-second deadline. The 100 ms poll keeps the deadline checked even while the child is
    // silent.
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{err[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = ::read(err[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        ended.err.append(buffer, std::size_t(n));
    }
    ::close(err[0]);
    int status = 0;
    // A child that has not ended by now is killed and reaped. It then shows as signalled, not
    // exited, which the test's assertions catch.
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ended.exited = WIFEXITED(status);
    ended.status = ended.exited ? WEXITSTATUS(status) : -1;
    ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return ended;
}

void half_built_window()
{
    // The window is assigned before the throw, so start-up has to fail with a window already set.
    classroom::window = new QWidget;
    throw std::runtime_error("the window could not be built");
}

void window_that_throws_no_exception()
{
    classroom::window = new QWidget;
    // An int derives from no standard exception type, which leads to the second report.
    throw 42;
}

struct BuildCase {
    const char* name;
    void (*build)();
    std::string report;
};

} // namespace

TEST(StartUp, AWindowThatCannotBeBuiltIsAFailedStartUp)
{
    const BuildCase cases[] = {
        {"std::exception", half_built_window, "chengzhang: start-up failed: the window could not be built\n"},
        {"no exception type", window_that_throws_no_exception,
         "chengzhang: start-up failed: a failure of no known type\n"},
    };
    // Each case runs in a fresh folder of its own.
    for (const BuildCase& c : cases) {
        testing_support::TempDir folder;
        const Ended ended = start_up_in_child(folder.path(), c.build);
        EXPECT_EQ(ended.signal, 0) << c.name;
        ASSERT_TRUE(ended.exited) << c.name;
        EXPECT_EQ(ended.status, 1) << c.name;
        // The report is searched for rather than compared whole, because standard error may carry
        // other lines as well.
        EXPECT_NE(ended.err.find(c.report), std::string::npos) << c.name << ": " << ended.err;
    }
}

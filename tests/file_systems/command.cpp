/*
 * Starts programs in a forked child whose input is /dev/null and whose output and error both go to
 * a truncated log file. run and run_or_throw wait for the child under a deadline. A Child keeps
 * the program and kills it with SIGKILL when its owner ends. wait_until drives the deadline by
 * polling waitpid with WNOHANG, and status_of folds exits and signals into one number.
 */
#include "command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace file_systems {

namespace {

// Started with SIGKILL as its parent's death signal: a test killed at its
// time limit takes its FUSE processes and servers with it, and the kernel
// then drops its mounts.
pid_t spawn(const std::vector<std::string>& argv, const std::string& log)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Taken before fork. If the parent dies before prctl runs, getppid in the child no longer
    // matches, and the child exits 127 instead of running on as an orphan.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(errno));
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (::getppid() != parent || in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0
            || ::dup2(out, 2) < 0)
            ::_exit(127);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

int status_of(int wait_status)
{
    if (WIFEXITED(wait_status))
        return WEXITSTATUS(wait_status);
    // A child ended by a signal gives 128 plus that signal, so SIGKILL at the time limit reads as
    // 137.
    return 128 + WTERMSIG(wait_status);
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace

bool wait_until(const std::function<bool()>& ready, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

Outcome run(const std::vector<std::string>& argv, const std::string& log, std::chrono::seconds limit)
{
    const pid_t pid = spawn(argv, log);
    int wait_status = 0;
    // Each poll reaps the child if it has ended and fills wait_status. Past the deadline the child
    // is killed and waited for, so its status becomes 137.
    const bool ended = wait_until([&] { return ::waitpid(pid, &wait_status, WNOHANG) == pid; }, limit);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &wait_status, 0);
    }
    return {status_of(wait_status), contents(log)};
}

std::string describe(const std::vector<std::string>& argv, const Outcome& outcome)
{
    std::string words;
    for (const std::string& a : argv)
        words += (words.empty() ? "" : " ") + a;
    return words + ": status " + std::to_string(outcome.status) + ": " + outcome.output;
}

void run_or_throw(const std::vector<std::string>& argv, const std::string& log, std::chrono::seconds limit)
{
    const Outcome outcome = run(argv, log, limit);
    if (!outcome.ok())
        throw std::runtime_error(describe(argv, outcome));
}

Child::Child(const std::vector<std::string>& argv, const std::string& log) : pid_(spawn(argv, log)) {}

Child::~Child()
{
    if (running())
        kill_now();
}

bool Child::running()
{
    if (pid_ < 0)
        return false;
    int wait_status = 0;
    // Once reaped, pid_ becomes -1, so later calls and the destructor never signal a pid the
    // system may have given to another process.
    if (::waitpid(pid_, &wait_status, WNOHANG) == pid_)
        pid_ = -1;
    return pid_ >= 0;
}

void Child::kill_now()
{
    if (pid_ < 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

} // namespace file_systems

#include "command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace file_systems {

namespace {

pid_t spawn(const std::vector<std::string>& argv, const std::string& log)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int failed = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(failed));
    return pid;
}

int status_of(int wait_status)
{
    if (WIFEXITED(wait_status))
        return WEXITSTATUS(wait_status);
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

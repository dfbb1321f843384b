/*
 * Runs the lesson program as a child joined by two pipes: its standard input takes "close" lines,
 * and its standard output gives one answer per line. The constructor waits for "ready".
 * press_close writes a press, outcome reads the next line and parses it into Closed, and close
 * does both. pending_ keeps bytes read past a newline for the next answer.
 */
#include "lesson_copy.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace file_systems {

namespace {

// Longer than any save on a FUSE file system takes here, short enough for
// the test's own time limit.
constexpr int answer_ms = 30'000;

} // namespace

LessonCopy::LessonCopy(const std::string& folder, const Points& points)
{
    // A copy that has ended must make a press fail, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    // O_CLOEXEC keeps these pipe ends out of other children started later, so each copy sees the
    // end of its input when its own writer closes. The dup2 actions give the child its ends as 0
    // and 1 without that flag.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    std::vector<std::string> args = {LESSON_PROGRAM, folder};
    for (const auto& [name, given] : points) {
        args.push_back(name);
        args.push_back(std::to_string(given));
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const int failed = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
    if (failed != 0)
        throw std::runtime_error(std::string("cannot start the lesson program: ") + std::strerror(failed));
    const std::string first = answer();
    if (first != "ready")
        throw std::runtime_error("the lesson in " + folder + " did not start: " + first);
}

LessonCopy::~LessonCopy()
{
    ::close(to_);
    ::close(from_);
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string LessonCopy::answer()
{
    // A read can bring several lines or only part of one. The loop stops only when a whole line is
    // buffered, when a 30 s poll passes without data, or when the pipe closes.
    while (pending_.find('\n') == std::string::npos) {
        pollfd ready{from_, POLLIN, 0};
        if (::poll(&ready, 1, answer_ms) != 1)
            return "no answer within " + std::to_string(answer_ms / 1000) + " s";
        char buffer[512];
        const ssize_t n = ::read(from_, buffer, sizeof buffer);
        if (n <= 0)
            return "the lesson program ended: " + pending_;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t end = pending_.find('\n');
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return line;
}

void LessonCopy::press_close()
{
    constexpr char press[] = "close\n";
    if (::write(to_, press, sizeof press - 1) != static_cast<ssize_t>(sizeof press - 1))
        throw std::runtime_error(std::string("cannot press close: ") + std::strerror(errno));
}

Closed LessonCopy::outcome()
{
    Closed closed;
    closed.words = answer();
    closed.saved = closed.words.starts_with("saved");
    closed.combined = closed.words == "saved combined";
    std::istringstream fields(closed.words);
    std::string word;
    int step = 0;
    // Only an answer of the form "failed STEP ERRNO ..." sets step and errnum. For "saved" answers
    // the parse stops at the first word, and both fields keep their defaults.
    if (fields >> word && word == "failed" && fields >> step >> closed.errnum)
        closed.step = static_cast<scores::Step>(step);
    return closed;
}

Closed LessonCopy::close()
{
    press_close();
    return outcome();
}

Closed whole_lesson(const std::string& folder, const Points& points)
{
    LessonCopy copy(folder, points);
    return copy.close();
}

} // namespace file_systems

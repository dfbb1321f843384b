/*
 * Starts the lesson window driver as a child process, with its stdin and stdout on two pipes, and
 * talks to it in lines that lesson_protocol joins and splits. Each command sends one line with
 * send() and then reads the answer lines through next(), which keeps partial reads in pending_ and
 * bounds every wait by answer_ms. The constructor gathers every line before "ready" into listing_.
 * end() closes the child's input and waits for its exit, while kill() and the destructor use
 * SIGKILL. pid_ goes back to -1 once the child is reaped, so the destructor kills only a child
 * that has not yet ended.
 */
#include "window_copy.h"

#include "lesson_protocol.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

// Declared here so driver_environment can copy the test's own environment.
extern char** environ;

namespace window_driving {

namespace {

// Far above any answer's time, a start under a sanitizer on a busy
// two-core machine included.
constexpr int answer_ms = 120'000;

// The test's environment with the window drawn offscreen.
std::vector<std::string> driver_environment()
{
    // Copies every variable except QT_QPA_PLATFORM, then adds it as offscreen. The child therefore
    // has exactly one platform setting, whatever the test ran with.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
            env.emplace_back(*e);
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    return env;
}

// Builds the null-terminated array that posix_spawn wants for argv and envp. The pointers point
// into `strings`, so they stay valid only while that vector lives unchanged.
std::vector<char*> pointers_to(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string joined(const std::vector<std::string>& fields)
{
    return lesson_protocol::line_of(fields);
}

} // namespace

WindowCopy::WindowCopy(const std::string& folder)
{
    // A driver that has ended must make a command fail, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    // in carries commands, from the test's in[1] to the child's stdin. out carries answers, from
    // the child's stdout to the test's out[0].
    int in[2];
    int out[2];
    // Close-on-exec keeps the child from inheriting the test's ends. Without it, the child would
    // hold the write end of its own stdin, and end() could never make it see end of input. The
    // dup2 copies on descriptors 0 and 1 do not carry the flag, so they survive the exec.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    std::vector<std::string> args = {LESSON_WINDOW_PROGRAM, folder};
    std::vector<std::string> env = driver_environment();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // posix_spawn does no PATH search, so LESSON_WINDOW_PROGRAM must be a path. The folder is
    // passed as the program's only argument.
    const int failed =
        ::posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, pointers_to(args).data(), pointers_to(env).data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // The child's ends have already been closed here. This matters because a read from from_
    // reaches end of file only when no process still holds out[1] open.
    to_ = in[1];
    from_ = out[0];
    if (failed != 0) {
        // With -1, there is no process for kill() or the destructor to signal.
        pid_ = -1;
        throw std::runtime_error(std::string("cannot start the lesson window: ") + std::strerror(failed));
    }
    // The listing comes first, then the driver's word.
    for (std::vector<std::string> line = next(); line.front() != "ready"; line = next())
        listing_ += joined(line) + '\n';
}

// After end(), to_ is -1, and closing it just fails with EBADF. A child still running, including
// one this object started but never ended, is killed and reaped.
WindowCopy::~WindowCopy()
{
    ::close(to_);
    ::close(from_);
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        reap();
    }
}

void WindowCopy::reap()
{
    // Retries only when a signal interrupts the wait. The exit status is not kept.
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

// Loops because write may take only part of the line. Since SIGPIPE is ignored, writing to a
// driver that has ended fails with an error and raises an exception here.
void WindowCopy::send(const std::vector<std::string>& fields)
{
    const std::string line = joined(fields) + '\n';
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(to_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw std::runtime_error("cannot send " + fields.front() + ": " + std::strerror(errno));
        done += static_cast<std::size_t>(n);
    }
}

std::vector<std::string> WindowCopy::next()
{
    // Reads until pending_ holds a whole line. One read may bring several lines, and whatever
    // follows the first newline stays for the next call.
    while (pending_.find('\n') == std::string::npos) {
        pollfd ready{from_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, answer_ms);
        if (polled < 0 && errno == EINTR)
            continue;
        // A return of 0 means answer_ms passed with nothing to read, and any other failure ends
        // the wait the same way. Both raise an exception that includes whatever partial line had
        // arrived.
        if (polled != 1)
            throw std::runtime_error("the lesson window said nothing for " + std::to_string(answer_ms / 1000) +
                                     " s after: " + pending_);
        char buffer[4096];
        const ssize_t n = ::read(from_, buffer, sizeof buffer);
        // A read of 0 bytes means the driver closed its output, usually because it exited.
        if (n <= 0)
            throw std::runtime_error("the lesson window ended; last words: " + pending_);
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t end = pending_.find('\n');
    // Splits only the text before the first newline. The erase then drops that line and its
    // newline.
    std::vector<std::string> fields = lesson_protocol::fields_of(std::string_view(pending_).substr(0, end));
    pending_.erase(0, end + 1);
    return fields;
}

// Any other first word raises an exception that quotes the whole line.
std::vector<std::string> WindowCopy::expect(const std::string& word)
{
    std::vector<std::string> line = next();
    if (line.front() != word)
        throw std::runtime_error("the lesson window said \"" + joined(line) + "\", not " + word);
    return line;
}

void WindowCopy::press_award(const std::string& name, const std::string& points)
{
    send({"award", name, points});
}

std::string WindowCopy::next_label()
{
    // at(1) raises std::out_of_range if the driver sent "label" with no text after it.
    return expect("label").at(1);
}

std::string WindowCopy::award(const std::string& name, const std::string& points)
{
    press_award(name, points);
    return next_label();
}

// Asks for the current result label without recording anything.
std::string WindowCopy::label()
{
    send({"label"});
    return next_label();
}

// Any first word other than "saved" means the close was refused, and the line's text stays in
// words. For example, "saved combined" gives saved and combined, plain "saved" gives saved only,
// and "saved combined x" is not combined.
Closed WindowCopy::close()
{
    send({"close"});
    const std::vector<std::string> line = next();
    Closed closed;
    closed.words = joined(line);
    closed.saved = line.front() == "saved";
    closed.combined = closed.saved && line.size() == 2 && line[1] == "combined";
    return closed;
}

// The driver answers "box open TITLE" or "box" followed by another word. Then come any number of
// "lost NAME POINTS" lines, and the list must end with "box end". The title is read only when the
// box is open.
Box WindowCopy::box()
{
    send({"box"});
    Box box;
    const std::vector<std::string> first = expect("box");
    box.open = first.at(1) == "open";
    if (box.open)
        box.title = first.at(2);
    std::vector<std::string> line = next();
    for (; line.front() == "lost"; line = next())
        box.awards.emplace_back(line.at(1), line.at(2));
    if (line != std::vector<std::string>{"box", "end"})
        throw std::runtime_error("the box's list ended with \"" + joined(line) + "\"");
    return box;
}

// Sends the answer word as a line of its own. The result is true only when the reply's second
// field is "open".
bool WindowCopy::answer(const std::string& how)
{
    send({how});
    return expect("answered").at(1) == "open";
}

// Collects "score NAME TOTAL" lines in order until the closing "table end". Any other closing line
// raises an exception.
std::vector<std::pair<std::string, std::string>> WindowCopy::table()
{
    send({"table"});
    std::vector<std::pair<std::string, std::string>> rows;
    std::vector<std::string> line = next();
    for (; line.front() == "score"; line = next())
        rows.emplace_back(line.at(1), line.at(2));
    if (line != std::vector<std::string>{"table", "end"})
        throw std::runtime_error("the table ended with \"" + joined(line) + "\"");
    return rows;
}

// Closing the child's input is the signal to quit. The loop then reads and drops the remaining
// output until end of file, so the child never blocks on a full pipe while exiting.
int WindowCopy::end()
{
    ::close(to_);
    to_ = -1;
    // Its output ends with the program.
    for (;;) {
        pollfd ready{from_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, answer_ms);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled != 1)
            throw std::runtime_error("the lesson window did not end within " + std::to_string(answer_ms / 1000) + " s");
        char buffer[4096];
        if (::read(from_, buffer, sizeof buffer) <= 0)
            break;
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    // A normal exit returns its code. Death by a signal returns 128 plus the signal number, as
    // shells report it, so SIGKILL gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Does not close the pipes, so a later next() sees the end of the driver's output and raises an
// exception.
void WindowCopy::kill()
{
    ::kill(pid_, SIGKILL);
    reap();
}

} // namespace window_driving

// Saves killed at every moment that matters: a save changes what is on disk
// only through its system calls, so a kill between two of them leaves what
// a kill at the later one leaves. Each round's saving process stops itself
// at one such moment (before or after a call, or part way through the
// write of the new file), says so through a pipe, and is killed there. A
// test program of its own: the calls are this program's own definitions,
// which stand in front of the C library's, and act only in a saving child.
#include "error.h"
#include "saving_name.h"
#include "score_file.h"
#include "interposed_calls.h"
#include "support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

using namespace scores;
using testing_support::creates_file;
using testing_support::is_folder;
using testing_support::real_call;
using testing_support::date_back;
using testing_support::entries_of;
using testing_support::numbered_table;
using testing_support::TempDir;

namespace {

// A moment of a save: at `call`, before it or after it; for the write,
// once `share` of its bytes are written. `replaced` tells which table a
// kill there leaves: the new one only once the rename is done.
struct Moment {
    const char* call;
    bool after;
    double share;
    bool replaced;
};

// Where the saving child stops, and the pipe it says so through; none in
// the test's own process.
struct StopAt {
    const Moment* moment = nullptr;
    int report = -1;
};

StopAt stop_at;

std::string name_of(const Moment& m)
{
    if (m.share > 0)
        return std::string(m.call) + " " + std::to_string(int(m.share * 100)) + "%";
    return std::string(m.after ? "after " : "before ") + m.call;
}

// Says where the child is and waits there for its kill.
[[noreturn]] void stop_here()
{
    const std::string name = name_of(*stop_at.moment);
    [[maybe_unused]] const ssize_t said = ::write(stop_at.report, name.data(), name.size());
    for (;;)
        ::pause();
}

void stop_if(const char* call, bool after)
{
    const Moment* m = stop_at.moment;
    if (m && m->share == 0 && m->after == after && std::string_view(m->call) == call)
        stop_here();
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    const bool creates = creates_file(flags);
    mode_t mode = 0;
    if (creates) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, int));
        va_end(args);
    }
    if (creates)
        stop_if("create", false);
    static const auto next = real_call<int (*)(const char*, int, ...)>("open");
    const int fd = next(path, flags, mode);
    if (creates)
        stop_if("create", true);
    return fd;
}

// Part way through: that share of the bytes written, as a short write.
ssize_t write(int fd, const void* data, size_t size)
{
    static const auto next = real_call<ssize_t (*)(int, const void*, size_t)>("write");
    if (fd == stop_at.report)
        return next(fd, data, size);
    const Moment* m = stop_at.moment;
    if (m && m->share > 0 && std::string_view(m->call) == "write") {
        [[maybe_unused]] const ssize_t part = next(fd, data, size_t(double(size) * m->share));
        stop_here();
    }
    stop_if("write", false);
    const ssize_t done = next(fd, data, size);
    stop_if("write", true);
    return done;
}

int fsync(int fd)
{
    const char* call = is_folder(fd) ? "sync folder" : "sync file";
    stop_if(call, false);
    static const auto next = real_call<int (*)(int)>("fsync");
    const int result = next(fd);
    stop_if(call, true);
    return result;
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) noexcept
{
    stop_if("link", false);
    static const auto next = real_call<int (*)(int, const char*, int, const char*, int)>("linkat");
    const int result = next(from_dir, from, to_dir, to, flags);
    stop_if("link", true);
    return result;
}

int rename(const char* from, const char* to) noexcept
{
    stop_if("rename", false);
    static const auto next = real_call<int (*)(const char*, const char*)>("rename");
    const int result = next(from, to);
    stop_if("rename", true);
    return result;
}

} // extern "C"

namespace {

// Every step of a save over an old file, in order: the anonymous new file
// made, written, flushed, given a name beside the old one, renamed over it,
// and the folder flushed.
const Moment moments[] = {
    {"create", false, 0, false},
    {"create", true, 0, false},
    {"write", false, 0, false},
    {"write", false, 0.01, false},
    {"write", false, 0.5, false},
    {"write", false, 0.99, false},
    {"write", true, 0, false},
    {"sync file", true, 0, false},
    {"link", true, 0, false},
    {"rename", false, 0, false},
    {"rename", true, 0, true},
    {"sync folder", false, 0, true},
    {"sync folder", true, 0, true},
};

class ScoreFile : public ::testing::Test {
protected:
    TempDir dir;
    const std::string path = dir.file("zsm1.pkl");
};

// Saves `table` in a child stopped at `m` and kills it there. What the
// child said: where it stopped, empty when it ended first.
std::string kill_saving_at(const Moment& m, const ScoreTable& table, const std::string& path)
{
    int report[2];
    if (::pipe(report) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no child";
    if (child == 0) {
        ::close(report[0]);
        stop_at = {&m, report[1]};
        write_score_file(table, path);
        ::_exit(0);
    }
    ::close(report[1]);
    // The child's word, or the end of the pipe when it ends without one.
    std::string said(256, '\0');
    const ssize_t n = ::read(report[0], said.data(), said.size());
    said.resize(n > 0 ? std::size_t(n) : 0);
    ::close(report[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return said;
}

// "" when the file holds `expected` whole, else where it does not.
std::string fault_in(const std::string& path, const ScoreTable& expected)
{
    try {
        const auto read = read_score_file(path);
        return read ? testing_support::first_difference(*read, expected) : "no file";
    } catch (const ScoreError& e) {
        return e.what();
    }
}

} // namespace

// A save killed at any moment leaves the old table or the new one, whole:
// the old one until the rename, the new one from then on. What killed saves
// leave beside the file goes with a later good save. Each moment is met
// twice, saving a longer table over a shorter one and back.
TEST_F(ScoreFile, SurvivesBeingKilledAtAnyMoment)
{
    const auto shorter = numbered_table(5000, 10, 1);
    const auto longer = numbered_table(5000, 10, mpz_class("-12345678901234567890"));
    for (const auto& [old_table, new_table] : {std::pair(&shorter, &longer), std::pair(&longer, &shorter)})
        for (const Moment& m : moments) {
            write_score_file(*old_table, path);
            const std::string where = name_of(m);
            EXPECT_EQ(kill_saving_at(m, *new_table, path), where);
            EXPECT_EQ(fault_in(path, m.replaced ? *new_table : *old_table), "")
                << "killed " << where << ", the file does not hold the " << (m.replaced ? "new" : "old") << " table whole";
        }
    const std::vector<std::string> left = entries_of(dir.path());
    EXPECT_GT(left.size(), 1u) << "a save killed after naming its new file leaves it beside";
    for (const std::string& name : left)
        if (is_saving_name(name, "zsm1.pkl"))
            date_back(dir.file(name), 10);
    write_score_file(shorter, path);
    EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{"zsm1.pkl"});
}

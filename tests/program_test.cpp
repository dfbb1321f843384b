// The built program as a process under the offscreen platform: what start-up
// writes, its exit status, and its behaviour with odd standard streams.
#include "listing.h"
#include "roster.h"
#include "support.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>

using testing_support::bytes;
using testing_support::read_all;
using testing_support::TempDir;
using testing_support::write_all;

namespace {

// How the child's standard output is set up: a pipe read here, closed, /dev/full (every write
// fails with ENOSPC), a pipe left with no reader, or the file in Start::output_file.
enum class Output { pipe, closed, full, broken, file };

// How the program is started besides its standard output.
struct Start {
    std::vector<std::string> args;
    // Becomes QT_QPA_PLATFORM in the child; with any other value run_program waits for the program
    // to end by itself.
    std::string platform = "offscreen";
    std::string display;       // for xcb: the X server to use, none when empty
    std::string output_file;   // for Output::file
    // Switches to uid and gid 65534 in the child; it exits with 126 if either call fails.
    bool as_nobody = false;
};

struct Outcome {
    bool exited = false;   // false: still running when stopped, or killed
    int status = -1;       // exit status when exited
    int signal = 0;        // the signal that ended it, when it was not ours
    // What was read from the pipes; out stays empty unless the output is Output::pipe.
    std::string out;
    std::string err;
};

// Reads what `fd` has until `done(text)` or end of file or the deadline.
void read_until(int fd, std::string& text, const std::function<bool(const std::string&)>& done,
                std::chrono::steady_clock::time_point deadline)
{
    char buffer[4096];
    while (!done(text) && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // A 100 ms poll rechecks done and the deadline even when nothing arrives; a failing poll
        // is simply retried.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // End of file or a read error stops at once, even while done is still false.
        if (n <= 0)
            return;
        text.append(buffer, std::size_t(n));
    }
}

// Starts the program in `folder` and stops it once its listing line is out
// (or it ended by itself, or 20 seconds passed). With another platform than
// offscreen it is left to end by itself within those 20 seconds.
Outcome run_program(const std::string& folder, Output output, Start start = {},
                    const std::function<void(pid_t)>& while_running = {})
{
    // Standard error always goes through a pipe; standard output uses one only for Output::pipe
    // and Output::broken.
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0)
        throw std::runtime_error("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is set before the user: after setuid(65534) the process could no longer change
        // its group. Exit codes 126, 125 and 127 tell apart the child's failures before the
        // program runs.
        if (start.as_nobody && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(126);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(125);
        ::setenv("QT_QPA_PLATFORM", start.platform.c_str(), 1);
        // For xcb an empty display removes DISPLAY, so the program finds no X server to use.
        if (start.platform == "xcb" && start.display.empty())
            ::unsetenv("DISPLAY");
        else if (start.platform == "xcb")
            ::setenv("DISPLAY", start.display.c_str(), 1);
        ::dup2(err[1], 2);
        switch (output) {
        case Output::pipe: ::dup2(out[1], 1); break;
        case Output::closed: ::close(1); break;
        case Output::full: ::dup2(::open("/dev/full", O_WRONLY), 1); break;
        // The child drops its read end and the parent drops its own below, so the pipe has no
        // reader left and writes to it fail.
        case Output::broken: ::close(out[0]); ::dup2(out[1], 1); break;
        case Output::file: ::dup2(::open(start.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1); break;
        }
        // Modes that do not use the pipe close the child's spare write end, so it does not keep
        // the pipe open.
        if (output != Output::pipe && output != Output::broken)
            ::close(out[1]);
        // The strings point into the child's copy of start.args, which lives until execv.
        std::vector<char*> argv{const_cast<char*>(CHENGZHANG_PROGRAM)};
        for (auto& a : start.args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // Closing the parent's read end leaves the broken pipe with no reader at all.
    if (output == Output::broken)
        ::close(out[0]);
    // One 20-second budget covers waiting for the listing, the callback and draining standard
    // error.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Outcome run;
    if (output == Output::pipe) {
        // Waits for the first newline, not end of file: the listing is one line, and the program
        // is expected to keep running after it.
        read_until(out[0], run.out, [](const std::string& t) { return t.find('\n') != std::string::npos; },
                   deadline);
        // Runs while the child still lives, so the callback can inspect or signal it by pid.
        if (while_running)
            while_running(child);
    } else {
        // Nothing to watch on standard output: give start-up time to fail.
        read_until(err[0], run.err, [](const std::string&) { return false; },
                   std::chrono::steady_clock::now() + std::chrono::seconds(3));
    }
    // Other platforms are left to end by themselves: standard error is read until end of file,
    // which comes once the child has exited.
    if (start.platform != "offscreen")
        read_until(err[0], run.err, [](const std::string&) { return false; }, deadline);
    int status = 0;
    // A child still running is killed with SIGKILL. That death counts as ours, so signal stays 0
    // and exited stays false.
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    if (WIFEXITED(status)) {
        run.exited = true;
        run.status = WEXITSTATUS(status);
    } else if (WTERMSIG(status) != SIGKILL) {
        run.signal = WTERMSIG(status);
    }
    // Collects what the program wrote to standard error before it ended; end of file now comes
    // quickly.
    read_until(err[0], run.err, [](const std::string&) { return false; }, deadline);
    if (output == Output::pipe)
        ::close(out[0]);
    ::close(err[0]);
    return run;
}

// The expected listing without a score file, computed from the join roster cut down by cut_roster.
std::string initial_listing()
{
    return scores::table_listing(scores::initial_table(scores::cut_roster(scores::join_roster())));
}

} // namespace

TEST(Program, ListsTheInitialTableWithoutAScoreFile)
{
    TempDir dir;
    const Outcome run = run_program(dir.path(), Output::pipe);
    // Not exited means it was still running after the listing, so start-up went on past it.
    EXPECT_FALSE(run.exited) << run.err;
    EXPECT_EQ(run.out, initial_listing());
    // Start-up without a score file creates none.
    EXPECT_NE(::access(dir.file("zsm1.pkl").c_str(), F_OK), 0);
}

// An X server of its own, on the display number it picks itself.
class VirtualDisplay {
public:
    // Xvfb picks a free display number and writes it, with a newline, to the descriptor given by
    // -displayfd. The pipe's write end survives the exec.
    VirtualDisplay()
    {
        int ready[2];
        if (::pipe(ready) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            // The server's own output would mix into the test's.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            const std::string fd = std::to_string(ready[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        std::string number;
        // The name stays empty if no newline arrives within 20 seconds, for example when Xvfb
        // cannot be run.
        read_until(ready[0], number, [](const std::string& t) { return t.find('\n') != std::string::npos; },
                   std::chrono::steady_clock::now() + std::chrono::seconds(20));
        ::close(ready[0]);
        // Appended to a ':' already there: GCC 12 wrongly warns of an
        // overlapping copy (-Wrestrict) in ":" + text at -O3.
        if (const auto end = number.find('\n'); end != std::string::npos)
            name_.assign(1, ':').append(number, 0, end);
    }
    // SIGTERM, then a wait for the server to end, so no server outlives the test.
    ~VirtualDisplay()
    {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    // A copy would signal and wait for the same server a second time.
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Empty when the server did not come up.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Waits until some window is mapped on the root of `display`, which must
// watch its root's children already.
bool wait_for_a_mapped_window(Display* display, std::chrono::steady_clock::time_point deadline)
{
    while (std::chrono::steady_clock::now() < deadline) {
        // Events already queued are handled before blocking, because poll on the socket does not
        // see them.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // The first MapNotify of any window under the root counts.
            if (event.type == MapNotify)
                return true;
        }
        // Waits at most 100 ms so the deadline is checked again.
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        ::poll(&p, 1, 100);
    }
    return false;
}

// Looked at once the main window is mapped on an X server: neither the chart
// module nor what it brings (Qt Print Support, the workbook library of its
// export) is in the process.
TEST(Program, StartsWithoutTheChartModule)
{
    VirtualDisplay server;
    ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
    Display* display = XOpenDisplay(server.name().c_str());
    ASSERT_NE(display, nullptr);
    // SubstructureNotifyMask on the root reports the mapping of its children. XSync makes the
    // server register the selection before the program starts, so the map cannot be missed.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    TempDir dir;
    std::string maps;
    bool mapped = false;
    // Runs once the listing is out. It reads the memory maps while the process lives, then kills
    // it, which run_program counts as its own stop.
    const Outcome run = run_program(dir.path(), Output::pipe, {.platform = "xcb", .display = server.name()},
                                    [&](pid_t pid) {
        mapped = wait_for_a_mapped_window(display, std::chrono::steady_clock::now() + std::chrono::seconds(20));
        maps = read_all("/proc/" + std::to_string(pid) + "/maps");
        ::kill(pid, SIGKILL);
    });
    XCloseDisplay(display);
    EXPECT_TRUE(mapped) << run.err;
    EXPECT_FALSE(run.exited) << run.err;
    // Widgets being present shows the maps were read, so the absences below mean something.
    EXPECT_NE(maps.find("libQt6Widgets"), std::string::npos);
    EXPECT_EQ(maps.find("Qt6PrintSupport"), std::string::npos);
    EXPECT_EQ(maps.find("chengzhang-chart"), std::string::npos);
    EXPECT_EQ(maps.find("xlsxwriter"), std::string::npos);
}

TEST(Program, ListsTheTableOfTheScoreFile)
{
    TempDir dir;
    write_all(dir.file("zsm1.pkl"), bytes("80 04 95 0C 00 00 00 00 00 00 00 7D 94 8C 03 61 62 63 94 4B 05 73 2E"));
    // Qt's own options on the command line must leave start-up and the listing unchanged.
    const Outcome run = run_program(dir.path(), Output::pipe, {.args = {"-reverse", "-stylesheet", "x.qss"}});
    EXPECT_FALSE(run.exited) << run.err;
    EXPECT_EQ(run.out, "{'abc': 5}\n");
}

// A failing start: its label, what goes into the folder first, how standard output is set up, and
// the expected text after the fixed prefix on standard error.
struct FailedStart {
    const char* what;
    std::function<void(const TempDir&)> prepare;
    Output output;
    std::string message;
};

TEST(Program, FailsToStartWithAReport)
{
    const std::vector<FailedStart> cases = {
        {"malformed file", [](const TempDir& d) { write_all(d.file("zsm1.pkl"), bytes("80 04 7D 94 41 2E")); },
         Output::pipe, "zsm1.pkl: at byte 4: unknown code 0x41"},
        {"empty file", [](const TempDir& d) { write_all(d.file("zsm1.pkl"), ""); }, Output::pipe,
         "zsm1.pkl: at byte 0: the file is empty"},
        {"directory", [](const TempDir& d) { ::mkdir(d.file("zsm1.pkl").c_str(), 0755); }, Output::pipe,
         "zsm1.pkl: cannot read: Is a directory"},
        {"FIFO", [](const TempDir& d) { ::mkfifo(d.file("zsm1.pkl").c_str(), 0644); }, Output::pipe,
         "zsm1.pkl: cannot read: it is a FIFO, not a regular file"},
        {"link loop", [](const TempDir& d) { ::symlink("zsm1.pkl", d.file("zsm1.pkl").c_str()); }, Output::pipe,
         "zsm1.pkl: cannot examine: Too many levels of symbolic links"},
        {"link through a file",
         [](const TempDir& d) {
             // The link passes through a regular file as if it were a folder, so the lookup fails
             // with ENOTDIR.
             write_all(d.file("plain"), "");
             ::symlink("plain/zsm1.pkl", d.file("zsm1.pkl").c_str());
         },
         Output::pipe, "zsm1.pkl: cannot examine: Not a directory"},
        {"full standard output", [](const TempDir&) {}, Output::full,
         "cannot write the listing to standard output: No space left on device"},
        {"reader gone", [](const TempDir&) {}, Output::broken,
         "cannot write the listing to standard output: Broken pipe"},
        {"4 GiB text in 20 bytes",
         [](const TempDir& d) { write_all(d.file("zsm1.pkl"), bytes("80 04 7D 94 58 FF FF FF FF 61 62 63 94 4B 00 73 2E 00 00 00")); },
         Output::pipe, "zsm1.pkl: at byte 4: a text of 4294967295 bytes runs past the end of the file (11 bytes left)"},
    };
    // Each case gets a fresh folder, so nothing carries over between cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.prepare(dir);
        const Outcome run = run_program(dir.path(), c.output);
        // The program must report and exit by itself with status 1: for the non-pipe outputs
        // within the three seconds run_program waits.
        EXPECT_TRUE(run.exited) << "signal " << run.signal;
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "chengzhang: start-up failed: " + c.message + "\n");
    }
}

TEST(Program, FailsToStartWithoutADisplay)
{
    TempDir dir;
    // DISPLAY is removed for xcb, so only the display is missing.
    const Outcome run = run_program(dir.path(), Output::pipe, {.platform = "xcb"});
    EXPECT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.status, 1);
    // The listing is written in full before the missing display makes start-up fail.
    EXPECT_EQ(run.out, initial_listing());
    EXPECT_NE(run.err.find("chengzhang: start-up failed: "), std::string::npos) << run.err;
}

TEST(Program, RunsWithoutStandardOutputAndKeepsItsFileClean)
{
    TempDir dir;
    const std::string stream = bytes("80 04 7D 94 2E");
    write_all(dir.file("zsm1.pkl"), stream);
    // Standard output is closed in the child, so the listing has nowhere to go.
    const Outcome run = run_program(dir.path(), Output::closed);
    EXPECT_FALSE(run.exited) << run.err;
    // Ended by no signal other than run_program's own SIGKILL.
    EXPECT_EQ(run.signal, 0);
    // The score file must stay byte for byte as it was.
    EXPECT_EQ(read_all(dir.file("zsm1.pkl")), stream);
}

TEST(Program, FailsToStartOnEveryTruncationOfAFile)
{
    const std::string stream = bytes("80 04 95 1E 00 00 00 00 00 00 00 7D 94 28 8C 03 61 62 63 94 4B 0C"
                                     "8C 02 78 79 94 4D B8 0B 8C 01 71 94 4A FB FF FF FF 75 2E");
    // Every proper prefix, from empty up to one byte short, must fail with a byte position, and
    // the file must not be rewritten.
    for (std::size_t n = 0; n < stream.size(); ++n) {
        TempDir dir;
        write_all(dir.file("zsm1.pkl"), stream.substr(0, n));
        const Outcome run = run_program(dir.path(), Output::pipe);
        EXPECT_TRUE(run.exited && run.status == 1) << n;
        EXPECT_EQ(run.out, "") << n;
        EXPECT_TRUE(run.err.starts_with("chengzhang: start-up failed: zsm1.pkl: at byte ")) << n << run.err;
        EXPECT_EQ(read_all(dir.file("zsm1.pkl")), stream.substr(0, n));
    }
}

// Whether the user nobody may run the program where it was built.
bool nobody_can_run_the_program()
{
    // Checked in a child, because dropping to uid 65534 cannot be undone. access with X_OK also
    // needs search permission on every folder along the path.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(::setgid(65534) == 0 && ::setuid(65534) == 0 && ::access(CHENGZHANG_PROGRAM, X_OK) == 0 ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Program, FailsToStartWithAnUnreadableFile)
{
    // Root ignores file modes, so the unreadable file only refuses a run as nobody.
    if (::geteuid() != 0 || !nobody_can_run_the_program())
        GTEST_SKIP() << "needs root, and a build tree that the user nobody can reach";
    TempDir dir;
    // The root-owned temporary folder must be reachable by nobody.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    write_all(dir.file("zsm1.pkl"), bytes("80 04 7D 94 2E"));
    // Mode 0200 gives read access to no one, so nobody's open for reading fails with EACCES.
    ASSERT_EQ(::chmod(dir.file("zsm1.pkl").c_str(), 0200), 0);
    const Outcome run = run_program(dir.path(), Output::pipe, {.as_nobody = true});
    EXPECT_TRUE(run.exited && run.status == 1);
    EXPECT_EQ(run.err, "chengzhang: start-up failed: zsm1.pkl: cannot open for reading: Permission denied\n");
}

TEST(Program, FailsToStartWhenTheListingFillsTheDisk)
{
    TempDir dir;
    const std::string disk = dir.file("disk");
    ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
    // Mounting needs root; a 4 KiB tmpfs stands in for a full disk.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    // The 4096-byte filler takes the whole tmpfs, so writing the listing fails with ENOSPC.
    write_all(disk + "/filler", std::string(4096, 'f'));
    const Outcome run = run_program(dir.path(), Output::file, {.output_file = disk + "/listing"});
    ::umount2(disk.c_str(), MNT_DETACH);
    EXPECT_TRUE(run.exited && run.status == 1) << run.signal;
    EXPECT_EQ(run.err, "chengzhang: start-up failed: cannot write the listing to standard output: No space left on device\n");
}

// A class's build: its own names, in pinyin order, each at 0.
TEST(Program, ListsTheClassOfItsNamesFile)
{
    TempDir dir;
    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(dir.path()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    // The class build runs through QProcess rather than run_program, with only the platform set.
    program.start(CHENGZHANG_CLASS_PROGRAM, QStringList{});
    QByteArray out;
    // Reads until the first newline, or until 20 seconds pass with nothing new.
    while (!out.contains('\n') && program.waitForReadyRead(20000))
        out += program.readAllStandardOutput();
    // Still running after the listing means start-up succeeded; otherwise its standard error tells
    // why.
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished(20000);
    EXPECT_EQ(out.toStdString(),
              "{'艾明': 0, '买买提·艾力': 0, '欧阳娜娜': 0, '杨帆': 0, '曾强': 0, '张伟': 0, 'Anna': 0}\n");
}

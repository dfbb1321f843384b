// Start-up on score files made to exhaust memory: each is refused at once,
// with its offset, and the process's peak resident memory (the kernel's
// high-water mark, VmHWM, as reported to the parent at exit) stays small.
#include "support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <string>

using testing_support::bytes;
using testing_support::read_all;
using testing_support::TempDir;
using testing_support::write_all;

namespace {

// The bound on the child's peak resident memory, in KiB as Linux reports ru_maxrss: 60 × 1024 KiB
// is 60 MiB.
constexpr long peak_limit_kib = 60 * 1024;

struct Start {
    // The exit code, or -1 when the program did not exit normally, for example when a signal
    // killed it.
    int status = -1;
    long peak_kib = 0;
    std::string err;
};

// Runs the program in a child process with `dir` as its working folder and waits for it to end.
// Exit codes 125 and 127 mark a failed chdir or exec, so neither can pass for the expected 1.
Start start_in(const TempDir& dir)
{
    const std::string err_file = dir.file("stderr");
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(dir.path().c_str()) != 0)
            ::_exit(125);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // stderr goes to a file that the parent reads after the wait; stdout is thrown away.
        const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int none = ::open("/dev/null", O_WRONLY);
        ::dup2(err, 2);
        ::dup2(none, 1);
        ::execl(CHENGZHANG_PROGRAM, CHENGZHANG_PROGRAM, nullptr);
        ::_exit(127);
    }
    Start run;
    int status = 0;
    rusage usage {};
    ::wait4(child, &status, 0, &usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peak_kib = usage.ru_maxrss;
    run.err = read_all(err_file);
    return run;
}

struct HostileFile {
    const char* what;
    std::string content;
    std::string cause;
};

} // namespace

TEST(HostileStart, RefusesMemoryHungryFilesAtOnce)
{
    const std::size_t two_mb = 2 * 1000 * 1000;
    // Offsets count from 0. With two leading bytes, the first repeated byte sits at 2 and the
    // refusal falls on the second, at 3. With four leading bytes and two bytes per number, the
    // 2000th number starts at 4 + 2 × 1999 = 4002.
    const HostileFile files[] = {
        {"an empty file, for comparison", "", "at byte 0: the file is empty"},
        {"two million new tables", bytes("80 04") + std::string(two_mb, '\x7D') + bytes("2E"),
         "at byte 3: a second new-table code"},
        {"two million marks", bytes("80 04") + std::string(two_mb, '\x28') + bytes("2E"),
         "at byte 3: a mark inside the mark at byte 2"},
        {"a million numbers", bytes("80 04 7D 94") + [] {
             std::string numbers;
             for (int i = 0; i < 1000000; ++i)
                 numbers += bytes("4B 01");
             return numbers;
         }() + bytes("2E"),
         "at byte 4002: more than 2000 items on the stack"},
    };
    for (const HostileFile& file : files) {
        SCOPED_TRACE(file.what);
        // A fresh folder for each case, so no score file carries over from the case before.
        TempDir dir;
        write_all(dir.file("zsm1.pkl"), file.content);
        const Start run = start_in(dir);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(file.cause), std::string::npos) << run.err;
        EXPECT_LT(run.peak_kib, peak_limit_kib);
        std::cout << file.what << ": peak " << double(run.peak_kib) / 1024 << " MiB\n";
    }
}

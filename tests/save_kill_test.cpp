// Saves killed at random moments, many of them in the middle of writing
// the new file. A test program of its own: under the sanitizers its forty
// saves of 200,000 entries take about a minute, more than the other tests'
// time limit allows when tests run side by side.
#include "saving_name.h"
#include "score_file.h"
#include "support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <string>

using namespace scores;
using testing_support::date_back;
using testing_support::entries_of;
using testing_support::numbered_table;
using testing_support::TempDir;

namespace {

class ScoreFile : public ::testing::Test {
protected:
    TempDir dir;
    const std::string path = dir.file("zsm1.pkl");
};

// What a save killed long ago would have left: saving files dated back.
void date_back_saving_files(const std::string& folder, int minutes)
{
    for (const std::string& name : entries_of(folder))
        if (is_saving_name(name, "zsm1.pkl"))
            date_back(folder + "/" + name, minutes);
}

// Whether the process holds a file in `folder` other than the score file
// itself: the new file of a save that has not yet taken the file's place.
bool holds_a_new_file(pid_t process, const std::string& folder)
{
    const std::string fds = "/proc/" + std::to_string(process) + "/fd";
    for (const std::string& fd : entries_of(fds)) {
        char link[4096];
        const ssize_t n = ::readlink((fds + "/" + fd).c_str(), link, sizeof link);
        const std::string target(link, n > 0 ? std::size_t(n) : 0);
        if (target.starts_with(folder + "/") && target != folder + "/zsm1.pkl")
            return true;
    }
    return false;
}

// Waits until a save in progress holds its new file, or the saving
// process has ended, or ten seconds have passed.
void wait_for_new_file(const std::string& folder, pid_t saver)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto running = [saver] {
        siginfo_t info{};
        return ::waitid(P_PID, id_t(saver), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    };
    // Looks often, but leaves the saver the processor.
    while (std::chrono::steady_clock::now() < deadline && running() && !holds_a_new_file(saver, folder))
        ::usleep(200);
}

// Stops the saver, notes whether it was in the middle of writing its new
// file, and kills it. True when it was.
bool kill_noting_where(pid_t saver, const std::string& folder)
{
    ::kill(saver, SIGSTOP);
    int status = 0;
    ::waitpid(saver, &status, WUNTRACED);
    if (!WIFSTOPPED(status))
        return false;
    const bool in_the_middle = holds_a_new_file(saver, folder);
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    return in_the_middle;
}

} // namespace

// A save killed at any moment leaves the old table or the new one, whole;
// what killed saves leave beside the file goes with a later good save.
// Even rounds kill at a random moment of the whole save, odd ones once the
// new file exists, so that many kills land in the middle of writing.
TEST_F(ScoreFile, SurvivesBeingKilledAtAnyMoment)
{
    const auto first = numbered_table(200000, 10, 1);
    const auto second = numbered_table(200000, 10, mpz_class("-12345678901234567890"));
    write_score_file(first, path);
    const auto started = std::chrono::steady_clock::now();
    write_score_file(second, path);
    const auto save_time = std::chrono::steady_clock::now() - started;
    std::mt19937 source(12345);
    const long save_us = long(std::chrono::duration_cast<std::chrono::microseconds>(save_time).count());
    std::uniform_int_distribution<long> moment(0, save_us * 3 / 2);
    // Most of a save is encoding; the new file is written in a small part
    // of it at the end, so "soon" is a small part too (a tenth of the save
    // let every odd round of a slow, sanitized build miss the writing).
    std::uniform_int_distribution<long> soon(0, save_us / 100);
    int torn = 0;
    int in_the_middle = 0;
    constexpr int rounds = 40;
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            write_score_file(round % 4 < 2 ? first : second, path);
            ::_exit(0);
        }
        if (round % 2)
            wait_for_new_file(dir.path(), child);
        ::usleep(useconds_t(round % 2 ? soon(source) : moment(source)));
        in_the_middle += kill_noting_where(child, dir.path());
        const auto now = read_score_file(path);
        torn += !(now == first || now == second);
    }
    EXPECT_EQ(torn, 0) << "of " << rounds << " rounds";
    EXPECT_GT(in_the_middle, 0) << "of " << rounds << " rounds, a save taking " << save_us << " us";
    std::cout << "killed " << in_the_middle << " of " << rounds << " saves while writing, " << torn
              << " torn; a save takes " << save_us << " us\n";
    date_back_saving_files(dir.path(), 10);
    write_score_file(first, path);
    EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{"zsm1.pkl"});
}

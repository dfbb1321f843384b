// Three copies of the program saving in one folder at the same time (a
// double click on the menu entry, twice): every save succeeds, each adds to
// what the others saved, and the teacher's own files beside it stay.
#include "score_file.h"
#include "support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

using testing_support::entries_of;
using testing_support::read_all;
using testing_support::TempDir;
using testing_support::write_all;

// environ is handed to posix_spawn so that each saving copy runs with the test's own environment.
extern char** environ;

namespace {

// Three copies saving 200 times each: with no addition lost, the count under 保存 reaches 200 × 3 =
// 600.
constexpr int copies = 3;
constexpr const char* saves_each = "200";

// Starts one copy of the save-loop program on file with the save count and its one-letter name. A
// spawn failure is recorded as a test failure, not an abort, so the other copies still run.
pid_t start_saving(const std::string& file, const std::string& who)
{
    std::vector<std::string> args = {SAVE_LOOP_PROGRAM, file, saves_each, who};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    return pid;
}

} // namespace

TEST(SaveRace, ThreeCopiesSavingInOneFolder)
{
    TempDir dir;
    std::string folder = dir.file("disk");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    // Mounting needs root. Without it, the test still runs in a plain folder under the temporary
    // folder.
    const bool mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=8m") == 0;
    if (!mounted)
        std::cout << "no tmpfs mounted (needs root); saving in " << folder << '\n';
    const std::string file = folder + "/zsm1.pkl";
    // These names are close to what a save could leave or use beside the file. They must come
    // through every save byte for byte.
    const std::string teachers[] = {file + ".saving-backup", file + ".bak"};
    for (const std::string& own : teachers)
        write_all(own, "the teacher's copy");

    std::vector<pid_t> savers;
    // The copies are named "a", "b" and "c".
    for (int i = 0; i < copies; ++i)
        savers.push_back(start_saving(file, std::string(1, char('a' + i))));
    int failed = 0;
    for (pid_t saver : savers) {
        int status = 0;
        ::waitpid(saver, &status, 0);
        // A copy counts as failed unless it exited normally with status 0. A copy killed by a
        // signal therefore counts too.
        failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(failed, 0) << "of " << copies << " copies (their errors are above)";
    const auto last = scores::read_score_file(file);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(*last->find(U"保存"), 200 * copies) << "additions lost between the copies";
    for (int i = 0; i < copies; ++i)
        EXPECT_TRUE(last->find(scores::Name(20, char32_t('a' + i)))) << "the name of copy " << i << " is lost";
    for (const std::string& own : teachers)
        EXPECT_EQ(read_all(own), "the teacher's copy") << own;
    // The listing must show only the score file and the two teacher files, so no copy left a
    // saving file behind.
    EXPECT_EQ(entries_of(folder), (std::vector<std::string>{"zsm1.pkl", "zsm1.pkl.bak", "zsm1.pkl.saving-backup"}));
    if (mounted)
        ::umount2(folder.c_str(), MNT_DETACH);
}

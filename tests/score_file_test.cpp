#include "error.h"
#include "listing.h"
#include "score_file.h"
#include "score_stream.h"
#include "support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace scores;
using testing_support::bytes;
using testing_support::numbered_table;
using testing_support::read_all;
using testing_support::table;
using testing_support::TempDir;
using testing_support::write_all;

namespace {

const ScoreTable old_table = table({{U"旧", 1}, {U"old", 2}});
const ScoreTable new_table = table({{U"新", 3}});

mode_t mode_of(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

std::vector<std::string> entries_of(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    while (dirent* e = dir ? ::readdir(dir) : nullptr)
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.emplace_back(e->d_name);
    if (dir)
        ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string error_of(const std::function<void()>& step)
{
    try {
        step();
    } catch (const ScoreError& e) {
        return e.what();
    }
    return "";
}

// Runs `step` in a child process as the user nobody and returns its
// ScoreError text ("" when it succeeded). Root cannot be refused by
// permission bits, so these cases need a user without privileges.
std::string error_as_nobody(const std::function<void()>& step)
{
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const std::string text = error_of(step);
        const ssize_t written = ::write(out[1], text.data(), text.size());
        ::_exit(written == ssize_t(text.size()) ? 0 : 4);
    }
    ::close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return text;
}

class ScoreFile : public ::testing::Test {
protected:
    TempDir dir;
    const std::string path = dir.file("zsm1.pkl");
};

class ScoreFileAsNobody : public ScoreFile {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to switch to the user nobody";
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    }
};

} // namespace

TEST_F(ScoreFile, AbsentEntriesGiveNoTable)
{
    EXPECT_FALSE(read_score_file(path).has_value());
    ASSERT_EQ(::symlink("missing-target", path.c_str()), 0);
    EXPECT_FALSE(read_score_file(path).has_value());
    EXPECT_FALSE(read_score_file(dir.file("no-folder/zsm1.pkl")).has_value());
}

TEST_F(ScoreFile, WritesTheStreamAndReadsItBack)
{
    write_score_file(old_table, path);
    EXPECT_EQ(read_all(path), encode_score_stream(old_table));
    EXPECT_EQ(read_score_file(path), old_table);
    write_score_file(ScoreTable(), path);
    EXPECT_EQ(read_all(path), bytes("80 04 7D 94 2E"));
    EXPECT_EQ(read_score_file(path), ScoreTable());
    EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{"zsm1.pkl"});
}

TEST_F(ScoreFile, ReadsALargeTableAcrossManyChunks)
{
    const auto t = numbered_table(200000, 12, mpz_class("-98765432109876543210"));
    write_score_file(t, path);
    EXPECT_EQ(read_score_file(path), t);
}

TEST_F(ScoreFile, CarriesAMillionEntriesByteForByte)
{
    ScoreTable t;
    for (long i = 0; i < 1000000; ++i) {
        Name name = U"艾明轩";
        for (char d : std::to_string(i))
            name += char32_t(d);
        t.set(name, i % 3 == 0 ? mpz_class(-i) : mpz_class(i) * 1000003);
    }
    write_score_file(t, path);
    const std::string written = read_all(path);
    const auto loaded = read_score_file(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(table_listing(*loaded), table_listing(t));
    const std::string again = dir.file("again.pkl");
    write_score_file(*loaded, again);
    EXPECT_TRUE(read_all(again) == written);
}

TEST_F(ScoreFile, NamesTheFileAndOffsetInReadErrors)
{
    write_all(path, bytes("80 04 7D 94 8C 05 61"));
    const std::string message = error_of([&] { read_score_file(path); });
    EXPECT_EQ(message, path + ": at byte 4: a text of 5 bytes runs past the end of the file (1 bytes left)");
    write_all(path, "");
    EXPECT_EQ(error_of([&] { read_score_file(path); }), path + ": at byte 0: the file is empty");
}

TEST_F(ScoreFile, RefusesADirectoryOfThatName)
{
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    EXPECT_EQ(error_of([&] { read_score_file(path); }), path + ": cannot read: Is a directory");
    EXPECT_EQ(error_of([&] { write_score_file(old_table, path); }), path + ": cannot write: Is a directory");
}

TEST_F(ScoreFile, RefusesAFifoAtOnceInsteadOfBlocking)
{
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    EXPECT_EQ(error_of([&] { read_score_file(path); }),
              path + ": cannot read: it is a FIFO, not a regular file");
    // Written in place, never replaced; with no reader the open fails at once.
    EXPECT_NE(error_of([&] { write_score_file(old_table, path); }).find("No such device or address"),
              std::string::npos);
    EXPECT_TRUE(S_ISFIFO(mode_of(path)));
}

TEST_F(ScoreFile, KeepsPermissionBits)
{
    write_score_file(old_table, path);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    write_score_file(new_table, path);
    EXPECT_EQ(mode_of(path) & 07777, 0640u);
    EXPECT_EQ(read_score_file(path), new_table);
}

TEST_F(ScoreFile, FollowsALinkToItsTarget)
{
    const std::string target = dir.file("target.pkl");
    write_score_file(old_table, target);
    ASSERT_EQ(::symlink("target.pkl", path.c_str()), 0);
    EXPECT_EQ(read_score_file(path), old_table);
    write_score_file(new_table, path);
    EXPECT_TRUE(S_ISLNK(mode_of(path)));
    EXPECT_EQ(read_score_file(target), new_table);
}

TEST_F(ScoreFile, CreatesTheTargetOfADanglingLink)
{
    ASSERT_EQ(::symlink("target.pkl", path.c_str()), 0);
    write_score_file(new_table, path);
    EXPECT_TRUE(S_ISLNK(mode_of(path)));
    EXPECT_EQ(read_score_file(dir.file("target.pkl")), new_table);
}

TEST_F(ScoreFile, RefusesWhenTheFolderIsGone)
{
    const std::string gone = dir.file("gone");
    ASSERT_EQ(::mkdir(gone.c_str(), 0755), 0);
    ASSERT_EQ(::rmdir(gone.c_str()), 0);
    EXPECT_NE(error_of([&] { write_score_file(old_table, gone + "/zsm1.pkl"); }).find("cannot create a new file beside it: No such file or directory"),
              std::string::npos);
}

// Waits until a save in progress has created its file beside the score
// file, or the saving process has ended, or ten seconds have passed.
void wait_for_saving_file(const std::string& folder, pid_t saver)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && ::waitpid(saver, nullptr, WNOHANG) == 0) {
        for (const std::string& name : entries_of(folder))
            if (name.find(".saving-") != std::string::npos)
                return;
    }
}

// A save killed at any moment leaves the old table or the new one, whole;
// what killed saves leave beside the file goes with the next good save.
// Even rounds kill at a random moment of the whole save, odd ones once the
// new file has appeared, so that many kills land in the middle of writing.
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
    std::uniform_int_distribution<long> soon(0, save_us / 10);
    int torn = 0;
    int interrupted = 0;
    constexpr int rounds = 40;
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            write_score_file(round % 4 < 2 ? first : second, path);
            ::_exit(0);
        }
        if (round % 2)
            wait_for_saving_file(dir.path(), child);
        ::usleep(useconds_t(round % 2 ? soon(source) : moment(source)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const auto now = read_score_file(path);
        torn += !(now == first || now == second);
        interrupted += entries_of(dir.path()).size() > 1;
    }
    EXPECT_EQ(torn, 0) << "of " << rounds << " rounds";
    EXPECT_GT(interrupted, 0) << "of " << rounds << " rounds, a save taking " << save_us << " us";
    write_score_file(first, path);
    EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{"zsm1.pkl"});
}

// A saving file that a running save holds is not taken away.
TEST_F(ScoreFile, LeavesTheFileOfARunningSave)
{
    const std::string held = path + ".saving-abcdef";
    const std::string left = path + ".saving-ghijkl";
    const int fd = ::open(held.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    write_all(left, "killed");
    write_all(path + ".saving-x", "not a saving file");
    write_score_file(old_table, path);
    ::close(fd);
    EXPECT_EQ(entries_of(dir.path()),
              (std::vector<std::string>{"zsm1.pkl", "zsm1.pkl.saving-abcdef", "zsm1.pkl.saving-x"}));
}

class FullDisk : public ScoreFile {
protected:
    void SetUp() override
    {
        disk = dir.file("disk");
        ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here";
        mounted = true;
        file = disk + "/zsm1.pkl";
        write_score_file(old_table, file);
        old_bytes = read_all(file);
    }

    void TearDown() override
    {
        if (mounted)
            ::umount2(disk.c_str(), MNT_DETACH);
    }

    // Leaves `free_bytes` of space on the small disk.
    void fill_leaving(std::uint64_t free_bytes)
    {
        struct statvfs fs {};
        ASSERT_EQ(::statvfs(disk.c_str(), &fs), 0);
        const std::uint64_t available = std::uint64_t(fs.f_bavail) * fs.f_frsize;
        ASSERT_GT(available, free_bytes);
        write_all(disk + "/filler", std::string(available - free_bytes, 'f'));
    }

    void expect_old_file_whole()
    {
        EXPECT_EQ(read_all(file), old_bytes);
        auto names = entries_of(disk);
        names.erase(std::remove(names.begin(), names.end(), "filler"), names.end());
        EXPECT_EQ(names, std::vector<std::string>{"zsm1.pkl"});
    }

    std::string disk;
    std::string file;
    std::string old_bytes;
    bool mounted = false;
};

TEST_F(FullDisk, KeepsTheOldFileWhenTheStreamIsFarTooLarge)
{
    const auto big = numbered_table(100000, 8, 1);
    const std::string message = error_of([&] { write_score_file(big, file); });
    EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
    expect_old_file_whole();
}

TEST_F(FullDisk, KeepsTheOldFileWhenASmallStreamDoesNotFit)
{
    fill_leaving(4096);
    const auto t = numbered_table(1000, 8, 1);
    ASSERT_LT(encode_score_stream(t).size(), 16384u);
    const std::string message = error_of([&] { write_score_file(t, file); });
    EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
    expect_old_file_whole();
    ::unlink((disk + "/filler").c_str());
    write_score_file(t, file);
    EXPECT_EQ(read_score_file(file), t);
}

TEST_F(ScoreFileAsNobody, RefusesAReadOnlyFileAndKeepsIt)
{
    write_score_file(old_table, path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const std::string message = error_as_nobody([&] { write_score_file(new_table, path); });
    EXPECT_NE(message.find("not writable"), std::string::npos) << message;
    EXPECT_EQ(read_score_file(path), old_table);
}

TEST_F(ScoreFileAsNobody, RefusesAnUnreadableFile)
{
    write_score_file(old_table, path);
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    EXPECT_EQ(error_as_nobody([&] { read_score_file(path); }),
              path + ": cannot open for reading: Permission denied");
}

TEST_F(ScoreFileAsNobody, WritesInPlaceWhenTheFolderTakesNoNewFile)
{
    write_score_file(old_table, path);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    EXPECT_EQ(error_as_nobody([&] { write_score_file(new_table, path); }), "");
    EXPECT_EQ(read_score_file(path), new_table);
    EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{"zsm1.pkl"});
}

TEST_F(ScoreFileAsNobody, RefusesANewFileInAReadOnlyFolder)
{
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const std::string message = error_as_nobody([&] { write_score_file(new_table, path); });
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
    EXPECT_TRUE(entries_of(dir.path()).empty());
}

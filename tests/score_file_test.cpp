/*
 * Tests read_score_file, write_score_file and the saving-name helpers against a fresh temporary
 * folder per test. Most checks go through failure_of, whose Failure carries the message text, the
 * Step where the operation stopped and its errno, so a test pins both the wording and the cause.
 * ScoreFile supplies the folder and target path. ScoreFileAsNobody reruns a step as user 65534
 * when the test is root, OnTmpfs mounts a 256k tmpfs, and FullDisk saves a file there first and
 * keeps its bytes for comparison. Saves are expected to replace the file by rename, but to write
 * in place for a FIFO or a file with a second hard link.
 */
#include "error.h"
#include "listing.h"
#include "score_file.h"
#include "saving_name.h"
#include "score_stream.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <poll.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#endif

using namespace scores;
using testing_support::bytes;
using testing_support::Failure;
using testing_support::failure_of;
using testing_support::first_difference;
using testing_support::entries_of;
using testing_support::numbered_table;
using testing_support::read_all;
using testing_support::step_name;
using testing_support::table;
using testing_support::TempDir;
using testing_support::write_all;
#ifndef _WIN32
using testing_support::access_acl_of;
using testing_support::date_back;
using testing_support::failure_as;
using testing_support::inode_of;
#endif

namespace {

// The two tables have different contents, so a read after a save shows which one landed. The old
// one mixes a non-ASCII name with an ASCII one.
const ScoreTable old_table = table({{U"旧", 1}, {U"old", 2}});
const ScoreTable new_table = table({{U"新", 3}});

// A new folder, of mode 0755 where the system has modes.
int make_folder(const std::string& path)
{
#ifdef _WIN32
    // This mkdir takes no mode argument.
    return ::mkdir(path.c_str());
#else
    return ::mkdir(path.c_str(), 0755);
#endif
}

#ifndef _WIN32
mode_t mode_of(const std::string& path)
{
    // lstat, not stat, so a symbolic link reports itself. The S_ISLNK checks below rely on that.
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

#endif

// Only the message text, for tests that compare whole messages.
std::string error_of(const std::function<void()>& step)
{
    return failure_of(step).text;
}

// The step and errno a failure must carry, beside its text.
void expect_failure(const Failure& failure, Step step, int errnum)
{
    EXPECT_TRUE(failure.failed);
    // The steps are compared by their names, so a mismatch prints readable names rather than
    // numbers.
    EXPECT_STREQ(step_name(failure.step), step_name(step)) << failure;
    EXPECT_EQ(failure.errnum, errnum) << failure;
}

class ScoreFile : public ::testing::Test {
protected:
    TempDir dir;
    const std::string path = dir.file("zsm1.pkl");
};

#ifndef _WIN32
// Runs steps as user 65534 so that owner and permission checks apply as they would to an ordinary
// user.
class ScoreFileAsNobody : public ScoreFile {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to switch to the user nobody";
        // The other user must be able to create the score file and saving files in the test
        // folder.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    }

    // Runs the step through failure_as with ids 65534 and mask 022, and returns what it reported.
    static Failure as_nobody(const std::function<void()>& step) { return failure_as(65534, 65534, 022, step); }
};
#endif

} // namespace

// Links, FIFOs, permission bits, ACLs, second hard links, children and
// other users, small disks of their own: Linux's own.
#ifndef _WIN32
TEST_F(ScoreFile, AbsentEntriesGiveNoTable)
{
    // A missing file, a dangling link and a missing folder all read as "no table yet" rather than
    // as errors.
    EXPECT_FALSE(read_score_file(path).has_value());
    ASSERT_EQ(::symlink("missing-target", path.c_str()), 0);
    EXPECT_FALSE(read_score_file(path).has_value());
    EXPECT_FALSE(read_score_file(dir.file("no-folder/zsm1.pkl")).has_value());
}

#endif

TEST_F(ScoreFile, WritesTheStreamAndReadsItBack)
{
    // The file holds exactly the encoded stream, so the writer adds nothing of its own.
    write_score_file(old_table, path);
    EXPECT_EQ(read_all(path), encode_score_stream(old_table));
    EXPECT_EQ(read_score_file(path), old_table);
    write_score_file(ScoreTable(), path);
    // Even an empty table writes a fixed five-byte stream, not an empty file.
    EXPECT_EQ(read_all(path), bytes("80 04 7D 94 2E"));
    EXPECT_EQ(read_score_file(path), ScoreTable());
    // Only the score file remains, so no saving file is left after a success.
    EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{"zsm1.pkl"});
}

TEST_F(ScoreFile, ReadsALargeTableAcrossManyChunks)
{
    // The table's stream must be large enough to need many reads. A negative big number is
    // included in it.
    const auto t = numbered_table(200000, 12, mpz_class("-98765432109876543210"));
    write_score_file(t, path);
    EXPECT_EQ(read_score_file(path), t);
}

TEST_F(ScoreFile, CarriesAMillionEntriesByteForByte)
{
    ScoreTable t;
    // Names are 艾明轩 followed by the index digits. Multiples of 3 get -i, the rest i × 1000003, so
    // i = 3 gives -3 and i = 4 gives 4000012.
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
    // first_difference returns "" when the two sides match, and otherwise describes where they
    // part.
    EXPECT_EQ(first_difference(*loaded, t), "");
    const std::string again = dir.file("again.pkl");
    write_score_file(*loaded, again);
    // Writing the loaded table again must give the first file's bytes exactly, so the encoding is
    // deterministic.
    EXPECT_EQ(first_difference(read_all(again), written), "");
}

TEST_F(ScoreFile, NamesTheFileAndOffsetInReadErrors)
{
    write_all(path, bytes("80 04 7D 94 8C 05 61"));
    const std::string message = error_of([&] { read_score_file(path); });
    // The message names the path, the offset where decoding stopped, and how many bytes were
    // wanted against how many were left.
    EXPECT_EQ(message, path + ": at byte 4: a text of 5 bytes runs past the end of the file (1 bytes left)");
    write_all(path, "");
    EXPECT_EQ(error_of([&] { read_score_file(path); }), path + ": at byte 0: the file is empty");
    // An empty file is a content failure with errno 0, since no system call failed.
    expect_failure(failure_of([&] { read_score_file(path); }), Step::content, 0);
}

TEST_F(ScoreFile, RefusesADirectoryOfThatName)
{
    ASSERT_EQ(make_folder(path), 0);
    EXPECT_EQ(error_of([&] { read_score_file(path); }), path + ": cannot read: Is a directory");
    EXPECT_EQ(error_of([&] { write_score_file(old_table, path); }), path + ": cannot write: Is a directory");
    // Reading stops at the open with EISDIR. Writing is refused at check_target, before anything
    // is created beside it.
    expect_failure(failure_of([&] { read_score_file(path); }), Step::open, EISDIR);
    expect_failure(failure_of([&] { write_score_file(old_table, path); }), Step::check_target, EISDIR);
}

#ifndef _WIN32
TEST_F(ScoreFile, RefusesAFifoAtOnceInsteadOfBlocking)
{
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    // A read open on a FIFO with no writer would block. The type is checked first, and the refusal
    // carries errno 0.
    EXPECT_EQ(error_of([&] { read_score_file(path); }),
              path + ": cannot read: it is a FIFO, not a regular file");
    // Written in place, never replaced; with no reader the open fails at once.
    expect_failure(failure_of([&] { read_score_file(path); }), Step::not_a_file, 0);
    // A non-blocking write open on a FIFO with no reader fails with ENXIO. The FIFO itself stays
    // in place.
    const Failure written = failure_of([&] { write_score_file(old_table, path); });
    EXPECT_NE(written.text.find("No such device or address"), std::string::npos) << written;
    expect_failure(written, Step::write_in_place, ENXIO);
    EXPECT_TRUE(S_ISFIFO(mode_of(path)));
}

TEST_F(ScoreFile, KeepsPermissionBits)
{
    write_score_file(old_table, path);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    write_score_file(new_table, path);
    // The replacement file gets the bits the old file had, not the default for a new file.
    EXPECT_EQ(mode_of(path) & 07777, 0640u);
    EXPECT_EQ(read_score_file(path), new_table);
}

// A first score file gets the bits any program's new file would get there:
// the folder's default ACL (here: the group nobody may write, others get
// nothing) decides, not the umask.
TEST_F(ScoreFile, AFirstFileTakesTheFoldersDefaultAcl)
{
    // Raw entries of the default ACL, passed as the xattr value exactly as laid out here.
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    struct {
        std::uint32_t version = 2;
        Entry entries[5] = {{0x01, 7, ~0u}, {0x04, 5, ~0u}, {0x08, 6, 65534}, {0x10, 7, ~0u}, {0x20, 0, ~0u}};
    } acl;
    // If the file system takes no ACL attribute, the test skips.
    if (::setxattr(dir.path().c_str(), "system.posix_acl_default", &acl, sizeof acl, 0) != 0)
        GTEST_SKIP() << "no ACLs on this file system";
    // A file made with mode 0666 shows what any program's new file gets in this folder.
    const int plain = ::open(dir.file("plain").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(plain, 0);
    ::close(plain);
    write_score_file(new_table, path);
    EXPECT_EQ(mode_of(path) & 07777, mode_of(dir.file("plain")) & 07777);
    // Both files must come out at 0660.
    EXPECT_EQ(mode_of(path) & 07777, 0660u);
}

bool set_acl(const std::string& options, const std::string& entry)
{
    // Runs setfacl through the shell with its errors discarded. A false result, meaning no ACL
    // support or no setfacl, makes the caller skip.
    return std::system(("setfacl " + options + " '" + entry + "' 2>/dev/null").c_str()) == 0;
}

// A file with an access ACL keeps it, and keeps the crash-safe rename: the
// new file gets the old one's ACL. In a folder with a default ACL the file
// inherits one at its first save; a file older than the folder's default
// ACL has none and gets none at the next save.
TEST_F(ScoreFile, CopiesTheAccessAclAndKeepsTheRename)
{
    struct Case {
        const char* what;
        bool folder_acl_first;
        bool file_acl;
        bool folder_acl_later;
        bool expect_acl;
    };
    // Each case sets the ACL at a different moment: on the folder before the first save, on the
    // file after it, or on the folder only after the file exists.
    const Case cases[] = {
        {"the folder's default ACL", true, false, false, true},
        {"the file's own ACL", false, true, false, true},
        {"a file older than the folder's default ACL", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder per case, so no ACL carries over from one case to the next.
        TempDir folder;
        const std::string file = folder.file("zsm1.pkl");
        if (c.folder_acl_first && !set_acl("-d -m u:65534:rw", folder.path()))
            GTEST_SKIP() << "no ACLs on this file system";
        write_score_file(old_table, file);
        if (c.file_acl && !set_acl("-m u:65534:r", file))
            GTEST_SKIP() << "no ACLs on this file system";
        if (c.folder_acl_later && !set_acl("-d -m u:65534:rw", folder.path()))
            GTEST_SKIP() << "no ACLs on this file system";
        const std::string acl = access_acl_of(file);
        // Only the first two cases should leave the file with an access ACL before the second
        // save.
        EXPECT_EQ(!acl.empty(), c.expect_acl);
        const mode_t mode = mode_of(file);
        const ino_t before = inode_of(file);
        write_score_file(new_table, file);
        // A new inode shows the save went by rename, not by writing in place.
        EXPECT_NE(inode_of(file), before) << "written in place";
        // The ACL must come through unchanged, including when there is none.
        EXPECT_EQ(access_acl_of(file), acl);
        EXPECT_EQ(mode_of(file), mode);
        EXPECT_EQ(read_score_file(file), new_table);
        EXPECT_EQ(entries_of(folder.path()), std::vector<std::string>{"zsm1.pkl"});
    }
}

TEST_F(ScoreFile, FollowsALinkToItsTarget)
{
    const std::string target = dir.file("target.pkl");
    write_score_file(old_table, target);
    ASSERT_EQ(::symlink("target.pkl", path.c_str()), 0);
    EXPECT_EQ(read_score_file(path), old_table);
    write_score_file(new_table, path);
    // The link stays a link, and only its target gets the new table.
    EXPECT_TRUE(S_ISLNK(mode_of(path)));
    EXPECT_EQ(read_score_file(target), new_table);
}

TEST_F(ScoreFile, CreatesTheTargetOfADanglingLink)
{
    ASSERT_EQ(::symlink("target.pkl", path.c_str()), 0);
    // A save through a dangling link creates the link's target rather than replacing the link.
    write_score_file(new_table, path);
    EXPECT_TRUE(S_ISLNK(mode_of(path)));
    EXPECT_EQ(read_score_file(dir.file("target.pkl")), new_table);
}

#endif

TEST_F(ScoreFile, RefusesWhenTheFolderIsGone)
{
    const std::string gone = dir.file("gone");
    ASSERT_EQ(make_folder(gone), 0);
    ASSERT_EQ(::rmdir(gone.c_str()), 0);
    // A missing folder surfaces when the new file is created beside the target.
    const Failure failure = failure_of([&] { write_score_file(old_table, gone + "/zsm1.pkl"); });
    EXPECT_NE(failure.text.find("cannot create a new file beside it: No such file or directory"),
              std::string::npos) << failure;
    expect_failure(failure, Step::create, ENOENT);
}

#ifndef _WIN32
// A save run in a working folder that is removed first: refused at the
// creation of its new file, whatever file system holds `parent`.
void expect_refused_in_a_removed_working_folder(const std::string& parent)
{
    const std::string gone = parent + "/gone";
    ASSERT_EQ(::mkdir(gone.c_str(), 0755), 0);
    // Runs in a child process so that chdir and rmdir do not touch the test's own working folder.
    // Exit 5 marks a failed setup.
    const Failure failure = testing_support::failure_in_child([&] {
        if (::chdir(gone.c_str()) != 0 || ::rmdir(gone.c_str()) != 0)
            ::_exit(5);
        // The save runs in the removed working folder and must fail at Step::create with ENOENT.
        write_score_file(old_table);
    });
    expect_failure(failure, Step::create, ENOENT);
}

TEST_F(ScoreFile, RefusesWhenTheWorkingFolderIsGone)
{
    expect_refused_in_a_removed_working_folder(dir.path());
}

// What cannot be examined is no absent file, at start-up or at a save: the
// entry stays as it is.
TEST_F(ScoreFile, RefusesToSaveOverWhatItCannotExamine)
{
    // A link to itself cannot be examined. Both reading and writing must report ELOOP rather than
    // treating it as absent.
    ASSERT_EQ(::symlink("zsm1.pkl", path.c_str()), 0);
    expect_failure(failure_of([&] { read_score_file(path); }), Step::examine, ELOOP);
    const Failure loop = failure_of([&] { write_score_file(new_table, path); });
    expect_failure(loop, Step::check_target, ELOOP);
    EXPECT_NE(loop.text.find("Too many levels of symbolic links"), std::string::npos) << loop;
    // The link itself is left in place.
    EXPECT_TRUE(S_ISLNK(mode_of(path)));

    const std::string plain = dir.file("plain");
    write_all(plain, "a file, not a folder");
    // With a plain file where a folder should be, both operations report ENOTDIR.
    expect_failure(failure_of([&] { read_score_file(plain + "/zsm1.pkl"); }), Step::examine, ENOTDIR);
    expect_failure(failure_of([&] { write_score_file(new_table, plain + "/zsm1.pkl"); }), Step::check_target,
                   ENOTDIR);
    EXPECT_EQ(read_all(plain), "a file, not a folder");
    // Nothing is created or removed beside the file.
    EXPECT_EQ(entries_of(dir.path()), (std::vector<std::string>{"plain", "zsm1.pkl"}));
}

// A rename would give the other name the old bytes: the file is written
// in place, and both names see the new table.
TEST_F(ScoreFile, WritesInPlaceWhereASecondLinkWouldBeLost)
{
    write_score_file(old_table, path);
    const std::string other = dir.file("copy-by-link");
    // A second hard link. A rename would leave this name on the old inode with the old table.
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    write_score_file(new_table, path);
    // The other name sees the new table, which proves the same inode was rewritten.
    EXPECT_EQ(read_score_file(other), new_table);
    EXPECT_EQ(read_all(path), encode_score_stream(new_table));
    EXPECT_EQ(entries_of(dir.path()), (std::vector<std::string>{"copy-by-link", "zsm1.pkl"}));
}

TEST_F(ScoreFile, CutsAFileWrittenInPlaceToTheNewLength)
{
    // A large table first, then a smaller one written in place through the second link. A stale
    // tail would make the bytes differ.
    const auto big = numbered_table(500, 20, 1);
    write_score_file(big, path);
    ASSERT_EQ(::link(path.c_str(), dir.file("second").c_str()), 0);
    write_score_file(new_table, path);
    EXPECT_EQ(read_all(path), encode_score_stream(new_table));
    // The file must also grow back when the larger table is written in place again.
    write_score_file(big, path);
    EXPECT_EQ(read_all(path), encode_score_stream(big));
}

// Another program holding the file locked (flock) while a save writes it
// in place: the save waits for it while it lets go within a few seconds,
// and is refused with its step when it holds on longer; either way the
// other program sees the old bytes as long as it holds the lock.
TEST_F(ScoreFile, InPlaceWaitsForAnotherProgramsLock)
{
    struct Case {
        const char* what;
        int hold_ms;  // -1: until the save has ended
        bool saved;
    };
    // The 1500 ms hold must fall within the save's patience. The second holder lets go only when
    // the release pipe closes after the save has ended.
    const Case cases[] = {{"let go within the patience", 1500, true}, {"held past the patience", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_score_file(old_table, path);
        const std::string second = dir.file("second");
        ::unlink(second.c_str());
        // The second link forces an in-place write, which is where the lock applies.
        ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
        const std::string old_bytes = read_all(path);
        int report[2], release[2];
        ASSERT_EQ(::pipe(report), 0);
        ASSERT_EQ(::pipe(release), 0);
        const pid_t holder = ::fork();
        if (holder == 0) {
            ::close(report[0]);
            ::close(release[1]);
            // The holder reports "L" once it holds the lock, waits on the release pipe up to
            // hold_ms, then reports 'o' if the file still has the old bytes.
            const int fd = ::open(path.c_str(), O_RDONLY);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(report[1], "L", 1) != 1)
                ::_exit(3);
            pollfd until{release[0], POLLIN, 0};
            ::poll(&until, 1, c.hold_ms);
            const char seen = read_all(path) == old_bytes ? 'o' : 'n';
            ::_exit(::write(report[1], &seen, 1) == 1 ? 0 : 4);
        }
        ::close(report[1]);
        ::close(release[0]);
        char got = 0;
        // The save must not start before the holder owns the lock.
        ASSERT_EQ(::read(report[0], &got, 1), 1);
        const Failure failure = failure_of([&] { write_score_file(new_table, path); });
        ::close(release[1]);
        char seen = 0;
        EXPECT_EQ(::read(report[0], &seen, 1), 1);
        ::close(report[0]);
        int status = 0;
        ::waitpid(holder, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(seen, 'o') << "the save wrote while the other program held the file";
        if (c.saved) {
            EXPECT_FALSE(failure.failed) << failure;
            EXPECT_EQ(read_score_file(path), new_table);
        } else {
            // A save that runs out of patience is refused at write_in_place with EWOULDBLOCK and
            // leaves the old bytes.
            expect_failure(failure, Step::write_in_place, EWOULDBLOCK);
            EXPECT_EQ(read_all(path), old_bytes);
        }
    }
}

#endif

TEST(SavingName, HasOneStrictForm)
{
    const std::string name = saving_name("zsm1.pkl");
    EXPECT_TRUE(is_saving_name(name, "zsm1.pkl")) << name;
    // Two calls give different names, so concurrent saves do not collide.
    EXPECT_NE(name, saving_name("zsm1.pkl"));
    EXPECT_TRUE(is_saving_name("zsm1.pkl.saving-42-0123456789abcdef", "zsm1.pkl"));
    // Rejected forms include uppercase hex, 15 or 17 digits, an empty pid, a pid with a leading
    // zero, a missing pid, another target and the target itself.
    for (const char* other : {"zsm1.pkl.saving-backup", "zsm1.pkl.saving-abcdef", "zsm1.pkl.bak",
                              "zsm1.pkl.saving-42-0123456789ABCDEF", "zsm1.pkl.saving-42-0123456789abcde",
                              "zsm1.pkl.saving-42-0123456789abcdef0", "zsm1.pkl.saving--0123456789abcdef",
                              "zsm1.pkl.saving-042-0123456789abcdef", "zsm1.pkl.saving-0123456789abcdef",
                              "other.pkl.saving-42-0123456789abcdef", "zsm1.pkl"})
        EXPECT_FALSE(is_saving_name(other, "zsm1.pkl")) << other;
}

// A target named as long as a folder allows still gets a saving name the
// folder takes: its start, cut between characters, then the ending.
TEST(SavingName, FitsInTheLongestName)
{
    // "<name>.saving-<pid>-<16 hex digits>" in 255 bytes.
    const std::size_t room = 255 - 8 - (std::to_string(::getpid()).size() + 17);
    // Each 长 takes 3 bytes in UTF-8, so 85 of them fill 255 bytes.
    std::string han;
    while (han.size() < 255)
        han += "长";
    // kept is how many leading bytes of the name survive in the saving name. With a 5-digit pid,
    // room is 255 − 8 − 22 = 225, and for 长 that is 225 / 3 × 3 = 225; a room of 224 would keep
    // 222, cutting only between characters.
    const struct {
        std::string folder;
        std::string name;
        std::size_t kept;
    } cases[] = {
        {"", "zsm1.pkl", 8},
        {"/some/folder/", std::string(255, 'a'), room},
        {"/some/folder/", std::string(room, 'b'), room},
        {"folder/", han, room / 3 * 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = saving_name(c.folder + c.name);
        // The folder part is kept unchanged, and only the entry name is cut.
        ASSERT_EQ(name.substr(0, c.folder.size()), c.folder);
        const std::string entry = name.substr(c.folder.size());
        EXPECT_LE(entry.size(), 255u);
        EXPECT_EQ(entry.substr(0, c.kept), c.name.substr(0, c.kept));
        EXPECT_EQ(entry.substr(c.kept, 8), ".saving-");
    }
}

#ifndef _WIN32
// Only files of the saving name's exact form, owned by this user, left
// unlocked and untouched for minutes are taken; a teacher's own files of
// similar names, a running save's file and anything else stay.
TEST_F(ScoreFile, RemovesOnlyWhatKilledSavesLeft)
{
    const std::string held = path + ".saving-41-00000000000000aa";
    const std::string left = path + ".saving-42-00000000000000bb";
    const std::string fresh = path + ".saving-43-00000000000000cc";
    const std::string fifo = path + ".saving-44-00000000000000dd";
    const std::string link = path + ".saving-45-00000000000000ee";
    const std::string foreign = path + ".saving-46-00000000000000ff";
    // This file stays locked through the save, so it stands for a running save.
    const int fd = ::open(held.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    for (const std::string& file : {left, fresh, foreign, path + ".saving-backup", path + ".bak",
                                    path + ".saving-x", path + ".saving-47-00000000000000AB"})
        write_all(file, "a file");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("zsm1.pkl.bak", link.c_str()), 0);
    // The foreign file belongs to someone else only when the test is root and chown works.
    // Otherwise it is an ordinary stale file of this user.
    const bool other_owner = ::geteuid() == 0 && ::chown(foreign.c_str(), 65534, 65534) == 0;
    // Every entry except the fresh file is dated back, so only the fresh file looks recently
    // touched.
    for (const std::string& name : entries_of(dir.path()))
        if (dir.file(name) != fresh)
            date_back(dir.file(name), 10);
    write_score_file(old_table, path);
    ::close(fd);
    // Only the stale regular file with pid 42 is missing. The locked, fresh, FIFO, link, foreign
    // and malformed names remain.
    std::vector<std::string> expected = {"zsm1.pkl", "zsm1.pkl.bak", "zsm1.pkl.saving-41-00000000000000aa",
                                         "zsm1.pkl.saving-43-00000000000000cc", "zsm1.pkl.saving-44-00000000000000dd",
                                         "zsm1.pkl.saving-45-00000000000000ee", "zsm1.pkl.saving-46-00000000000000ff",
                                         "zsm1.pkl.saving-47-00000000000000AB", "zsm1.pkl.saving-backup",
                                         "zsm1.pkl.saving-x"};
    if (!other_owner)
        expected.erase(std::find(expected.begin(), expected.end(), "zsm1.pkl.saving-46-00000000000000ff"));
    EXPECT_EQ(entries_of(dir.path()), expected);
    // The link's target is untouched, so the clean-up did not follow the link.
    EXPECT_EQ(read_all(path + ".bak"), "a file");
}

// A small tmpfs of its own (root only), the file system /tmp often is.
class OnTmpfs : public ScoreFile {
protected:
    void SetUp() override
    {
        disk = dir.file("disk");
        ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
        // Mounting needs root. Without it, every test of this fixture and of FullDisk skips.
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
        mounted = true;
    }

    void TearDown() override
    {
        if (mounted)
            ::umount2(disk.c_str(), MNT_DETACH);
    }

    std::string disk;
    bool mounted = false;
};

// There an anonymous file is still made in a removed folder, and only its
// link would fail.
TEST_F(OnTmpfs, RefusesWhenTheWorkingFolderIsGone)
{
    expect_refused_in_a_removed_working_folder(disk);
}

class FullDisk : public OnTmpfs {
protected:
    void SetUp() override
    {
        OnTmpfs::SetUp();
        if (!mounted)
            return;
        file = disk + "/zsm1.pkl";
        // The small disk starts with a saved file, and its bytes are kept to compare against after
        // a failed save.
        write_score_file(old_table, file);
        old_bytes = read_all(file);
    }

    // Leaves `free_bytes` of space on the small disk.
    void fill_leaving(std::uint64_t free_bytes)
    {
        struct statvfs fs {};
        ASSERT_EQ(::statvfs(disk.c_str(), &fs), 0);
        // The space free to this user, in bytes.
        const std::uint64_t available = std::uint64_t(fs.f_bavail) * fs.f_frsize;
        ASSERT_GT(available, free_bytes);
        // One filler file takes all but free_bytes.
        write_all(disk + "/filler", std::string(available - free_bytes, 'f'));
    }

    void expect_old_file_whole()
    {
        EXPECT_EQ(read_all(file), old_bytes);
        auto names = entries_of(disk);
        names.erase(std::remove(names.begin(), names.end(), "filler"), names.end());
        // Apart from the filler, only the target remains, so a failed save left no saving file.
        EXPECT_EQ(names, std::vector<std::string>{"zsm1.pkl"});
    }

    std::string file;
    std::string old_bytes;
};

TEST_F(FullDisk, KeepsTheOldFileWhenTheStreamIsFarTooLarge)
{
    // This stream is far larger than the 256k disk, so the write itself fails with ENOSPC.
    const auto big = numbered_table(100000, 8, 1);
    const Failure failure = failure_of([&] { write_score_file(big, file); });
    EXPECT_NE(failure.text.find("No space left on device"), std::string::npos) << failure;
    expect_failure(failure, Step::write, ENOSPC);
    expect_old_file_whole();
}

TEST_F(FullDisk, KeepsTheOldFileWhenASmallStreamDoesNotFit)
{
    fill_leaving(4096);
    const auto t = numbered_table(1000, 8, 1);
    // The stream needs more than the 4096 bytes left, but stays under 16384 bytes.
    ASSERT_LT(encode_score_stream(t).size(), 16384u);
    const Failure failure = failure_of([&] { write_score_file(t, file); });
    EXPECT_NE(failure.text.find("No space left on device"), std::string::npos) << failure;
    expect_failure(failure, Step::write, ENOSPC);
    expect_old_file_whole();
    ::unlink((disk + "/filler").c_str());
    // Once the filler is gone, the same save succeeds, so the failure left nothing that blocks a
    // later save.
    write_score_file(t, file);
    EXPECT_EQ(read_score_file(file), t);
}

TEST_F(ScoreFileAsNobody, RefusesAnUnreadableFile)
{
    write_score_file(old_table, path);
    // Mode 0200 gives write permission to the owner only. The file was written by root, so user
    // 65534 cannot open it for reading.
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    const Failure failure = as_nobody([&] { read_score_file(path); });
    EXPECT_EQ(failure.text, path + ": cannot open for reading: Permission denied");
    expect_failure(failure, Step::open, EACCES);
}

// Network folders (NFS) lock only a file open for writing: the clean-up
// opens what a killed save left for writing, and so takes one that only
// its owner may write.
TEST_F(ScoreFileAsNobody, RemovesAStaleSaveThatItMayOnlyWrite)
{
    const std::string left = path + ".saving-42-00000000000000bb";
    write_all(left, "a killed save");
    // Owned by user 65534 and writable only by its owner, so the clean-up can open it only for
    // writing.
    ASSERT_EQ(::chown(left.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(left.c_str(), 0200), 0);
    date_back(left, 10);
    const Failure failure = as_nobody([&] { write_score_file(old_table, path); });
    EXPECT_FALSE(failure.failed) << failure;
    // The stale file is gone, and the save itself succeeded.
    EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{"zsm1.pkl"});
}
#endif

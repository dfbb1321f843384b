// Saving in the folder setups of a school's machines, as users whom
// permission bits stop: two teachers (uids 61001 and 61002) sharing one
// group (61000). Each save succeeds where the file can be written, keeps
// the file's owner, group and mode and leaves no other file; where it
// cannot, the old file stays and the failure names its step and errno.
#include "score_file.h"
#include "score_stream.h"
#include "support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ostream>
#include <vector>

using namespace scores;
using testing_support::Failure;
using testing_support::failure_as;
using testing_support::entries_of;
using testing_support::read_all;
using testing_support::step_name;
using testing_support::table;
using testing_support::TempDir;

namespace {

// The uids the saves run under; root only sets up the entries.
constexpr uid_t root = 0;
constexpr uid_t teacher_a = 61001;
constexpr uid_t teacher_b = 61002;
constexpr gid_t staff = 61000;

// An owner and mode for the folder or file; its group is always staff.
struct Entry {
    uid_t owner;
    mode_t mode;
};

// refused empty means every save must succeed; created_mode is checked only when the case starts
// without a file.
struct FolderCase {
    const char* what;
    Entry folder;
    std::optional<Entry> file;       // none: the save creates it
    mode_t mask;                     // the savers' file creation mask
    std::vector<uid_t> savers;       // in turn
    std::optional<Step> refused;     // every save refused at this step...
    int errnum = 0;                  // ...with this errno
    mode_t created_mode = 0;         // the mode a created file ends with
};

// Lets gtest print a case by its description.
void PrintTo(const FolderCase& c, std::ostream* out)
{
    *out << c.what;
}

// Created modes follow the savers' mask: 0666 & ~027 = 0640, ~022 gives 0644, ~002 gives 0664.
// Where the folder takes no new file but the file is writable, the saves are still expected to
// succeed.
const std::vector<FolderCase> cases = {
    {"own folder, own file", {teacher_a, 0755}, Entry{teacher_a, 0640}, 022, {teacher_a, teacher_a}, {}, 0, 0},
    {"own folder, new file", {teacher_a, 0700}, {}, 027, {teacher_a, teacher_a}, {}, 0, 0640},
    {"sticky shared folder, another teacher's writable file", {root, 01777}, Entry{teacher_a, 0666}, 022,
     {teacher_b, teacher_a, teacher_b}, {}, 0, 0},
    {"sticky shared folder, new file", {root, 01777}, {}, 022, {teacher_b}, {}, 0, 0644},
    {"group folder, two members saving in turn", {teacher_a, 0775}, {}, 002,
     {teacher_a, teacher_b, teacher_a, teacher_b}, {}, 0, 0664},
    {"group folder, another member's group-writable file", {teacher_b, 0775}, Entry{teacher_a, 0660}, 022,
     {teacher_b, teacher_a}, {}, 0, 0},
    {"folder that can be written but not listed", {teacher_a, 0733}, {}, 022, {teacher_a, teacher_a}, {}, 0,
     0644},
    // Its owner may list it; another member may only write there, so
    // neither the folder's flush nor the clean-up can open it.
    {"folder that another member can write but not list", {teacher_a, 0733}, {}, 022, {teacher_b, teacher_b}, {},
     0, 0644},
    {"folder that takes no new file, writable file", {teacher_a, 0555}, Entry{teacher_a, 0666}, 022,
     {teacher_a, teacher_a}, {}, 0, 0},
    {"read-only file", {teacher_a, 0755}, Entry{teacher_a, 0444}, 022, {teacher_a}, Step::check_target, EACCES,
     0},
    {"another teacher's file, only readable", {root, 0777}, Entry{teacher_a, 0644}, 022, {teacher_b},
     Step::check_target, EACCES, 0},
    {"read-only folder, no file", {teacher_a, 0555}, {}, 022, {teacher_a}, Step::create, EACCES, 0},
};

// Each save writes a table naming its turn and saver, so a read shows which save landed.
ScoreTable table_of(std::size_t turn, uid_t saver)
{
    return table({{U"保存", mpz_class(long(turn))}, {U"by", mpz_class(long(saver))}});
}

class FolderSetups : public ::testing::TestWithParam<FolderCase> {
protected:
    // GTEST_SKIP here skips the test body too. top gets 0755 so both teachers can reach room,
    // which set_up_entries then gives its owner and mode.
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to become the two teachers";
        ASSERT_EQ(::chmod(top.path().c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    }

    void set_up_entries(const FolderCase& c)
    {
        // The file is written while room still belongs to root at 0700, and only then is the
        // folder given its case's owner and mode.
        if (c.file) {
            write_score_file(before, path);
            ASSERT_EQ(::chown(path.c_str(), c.file->owner, staff), 0);
            ASSERT_EQ(::chmod(path.c_str(), c.file->mode), 0);
        }
        ASSERT_EQ(::chown(folder.c_str(), c.folder.owner, staff), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folder.mode), 0);
    }

    // EXPECT, not ASSERT, since gtest's ASSERT macros only work in functions returning void.
    struct stat status_of_file()
    {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st;
    }

    TempDir top;
    const std::string folder = top.file("room");
    const std::string path = folder + "/zsm1.pkl";
    const ScoreTable before = table({{U"旧", 1}});
};

TEST_P(FolderSetups, SaveWhereTheFileCanBeWritten)
{
    const FolderCase& c = GetParam();
    set_up_entries(c);
    // The uid of the first successful save; a created file must keep that owner through later
    // saves by others.
    std::optional<uid_t> creator;
    for (std::size_t turn = 0; turn < c.savers.size(); ++turn) {
        SCOPED_TRACE("save " + std::to_string(turn) + " by " + std::to_string(c.savers[turn]));
        const ScoreTable mine = table_of(turn, c.savers[turn]);
        // Runs the save as that saver, with group staff and the case's mask.
        const Failure failure =
            failure_as(c.savers[turn], staff, c.mask, [&] { write_score_file(mine, path); });
        if (c.refused) {
            EXPECT_TRUE(failure.failed);
            EXPECT_STREQ(step_name(failure.step), step_name(*c.refused)) << failure;
            EXPECT_EQ(failure.errnum, c.errnum) << failure;
            // A refused save leaves the old file, or no file if there was none.
            EXPECT_EQ(read_score_file(path), c.file ? std::optional(before) : std::nullopt);
        } else {
            ASSERT_FALSE(failure.failed) << failure;
            // The bytes on disk must be exactly this save's encoding, not merely a table that
            // reads back equal.
            EXPECT_EQ(read_all(path), encode_score_stream(mine));
            EXPECT_EQ(read_score_file(path), mine);
            creator = creator.value_or(c.savers[turn]);
            const struct stat st = status_of_file();
            // An existing file keeps its owner and mode; a created one belongs to its creator with
            // created_mode.
            EXPECT_EQ(st.st_uid, c.file ? c.file->owner : *creator);
            EXPECT_EQ(st.st_gid, staff);
            EXPECT_EQ(st.st_mode & 07777, c.file ? c.file->mode : c.created_mode);
        }
        // After every save the folder holds only the score file, or nothing when a refused case
        // had no file to begin with.
        const auto expected = c.file || !c.refused ? std::vector<std::string>{"zsm1.pkl"} : std::vector<std::string>{};
        EXPECT_EQ(entries_of(folder), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(AsTwoTeachers, FolderSetups, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<FolderCase>& param) {
                             std::string name;
                             // Each non-alphanumeric character becomes '_', e.g. "own folder, own
                             // file" gives "own_folder__own_file"; the cast keeps isalnum's
                             // argument non-negative.
                             for (const char* p = param.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace

// Links are followed where the system would follow them: in a sticky folder
// anyone may write to (/tmp, a shared drop folder), only a link of the user
// following it or of the folder's owner. Run as root, with links and
// folders handed to nobody (65534) by lchown and chown.
#include "error.h"
#include "file_io.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

using namespace testing_support;

namespace {

constexpr uid_t nobody = 65534;

struct LinkCase {
    const char* title;
    mode_t folder_mode;
    uid_t folder_owner;
    uid_t link_owner;
    bool followed;
};

const LinkCase cases[] = {
    {"another user's link in a sticky shared folder", 01777, 0, nobody, false},
    {"another user's link in the sticky folder he owns", 01777, nobody, nobody, true},
    {"the user's own link in a sticky shared folder", 01777, nobody, 0, true},
    {"another user's link in a shared folder without the sticky bit", 0777, 0, nobody, true},
    {"another user's link in a sticky folder only its owner writes", 01755, 0, nobody, true},
};

TEST(FollowLinks, OnlyWhereTheSystemWouldFollowThem)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "handing links to another user needs root";
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        const std::string shared = dir.file("shared");
        ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
        write_all(dir.file("victim"), "the user's own file");
        const std::string link = shared + "/成绩.csv";
        ASSERT_EQ(::symlink(dir.file("victim").c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), c.link_owner, c.link_owner), 0);
        ASSERT_EQ(::chown(shared.c_str(), c.folder_owner, c.folder_owner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.folder_mode), 0);
        if (c.followed) {
            EXPECT_EQ(scores::follow_links(link), dir.file("victim"));
            continue;
        }
        try {
            scores::follow_links(link);
            ADD_FAILURE() << "followed";
        } catch (const scores::ScoreError& e) {
            EXPECT_EQ(e.step(), scores::Step::foreign_link);
            EXPECT_EQ(e.error_number(), EACCES);
            EXPECT_EQ(e.file(), link);
        }
    }
}

} // namespace

// The save's check that a folder is on the medium start-up saw, against
// what start-up would have remembered of a stick: the same device passes,
// a stick of the same kind put back at its mount point passes, the
// computer's own folder where a stick stood is refused as no stick, and a
// removed folder where the stick is still mounted says it is gone.
#include "error.h"
#include "medium.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using scores::Medium;
using scores::Step;
using testing_support::TempDir;

namespace {

struct MediumCase {
    const char* what;
    // What start-up saw, made from what the folder is on now.
    std::function<Medium(const Medium& now, const std::string& folder)> then;
    bool remove_folder;
    int refused;  // errno of the refusal, 0 where the folder passes
};

std::ostream& operator<<(std::ostream& out, const MediumCase& c)
{
    return out << c.what;
}

const MediumCase medium_cases[] = {
    {"the same device", [](const Medium& now, const std::string&) { return now; }, false, 0},
    {"a stick of the same kind put back at its mount point",
     [](const Medium& now, const std::string&) { return Medium{now.device + 1, now.mount_point, now.kind}; }, false, 0},
    {"the computer's own folder where a stick was mounted",
     [](const Medium& now, const std::string& folder) { return Medium{now.device + 1, folder, now.kind}; }, false,
     ENODEV},
    {"another kind of file system at the mount point",
     [](const Medium& now, const std::string&) { return Medium{now.device + 1, now.mount_point, now.kind + 1}; },
     false, ENODEV},
    {"the folder removed where the stick is still in", [](const Medium& now, const std::string&) { return now; },
     true, ENOENT},
    {"the folder gone with the stick",
     [](const Medium& now, const std::string& folder) { return Medium{now.device + 1, folder, now.kind}; }, true,
     ENODEV},
};

class MediumCheck : public testing::TestWithParam<MediumCase> {};

TEST_P(MediumCheck, PassesOnlyTheMediumStartUpSaw)
{
    const MediumCase& c = GetParam();
    const TempDir dir;
    const std::string folder = dir.file("CLASS");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::optional<Medium> now = scores::medium_of(folder);
    ASSERT_TRUE(now.has_value());
    EXPECT_NE(now->mount_point, folder) << "a folder of its own is no mount point";
    const Medium then = c.then(*now, folder);
    if (c.remove_folder) {
        ASSERT_EQ(::rmdir(folder.c_str()), 0);
    }
    try {
        scores::expect_on_medium(then, folder);
        EXPECT_EQ(c.refused, 0) << "passed";
    } catch (const scores::ScoreError& e) {
        EXPECT_EQ(e.error_number(), c.refused) << e.what();
        EXPECT_EQ(e.step(), Step::check_target);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MediumCheck, testing::ValuesIn(medium_cases));

TEST(Medium, OfAFolderThatCannotBeExaminedIsNone)
{
    const TempDir dir;
    EXPECT_FALSE(scores::medium_of(dir.file("absent")).has_value());
}

} // namespace

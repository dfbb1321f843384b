// A medium that refuses the records' Chinese folder name (a FUSE driver of
// FAT, a mount without Unicode names) gets the plain folder beside it, and
// both are read back; a folder refused for any other reason is a fault.
// Seen through this program's own mkdir, which stands in front of the C
// library's and refuses that one name.
#include "error.h"
#include "interposed_calls.h"
#include "lesson_record.h"
#include "record_folder.h"
#include "record_samples.h"
#include "support.h"

#include <gtest/gtest.h>

#include <QString>

#include <cerrno>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

using namespace history;
using testing_support::entries_of;
using testing_support::real_call;
using testing_support::sample_award;
using testing_support::sample_header;
using testing_support::TempDir;

namespace {

int refused_with = 0;  // the errno a mkdir of the Chinese name gets; 0: none

} // namespace

extern "C" int mkdir(const char* path, mode_t mode)
{
    if (refused_with != 0 && std::string_view(path).ends_with(record_folder_name.toStdString())) {
        errno = refused_with;
        return -1;
    }
    static const auto next = real_call<int (*)(const char*, mode_t)>("mkdir");
    return next(path, mode);
}

namespace {

struct RefusedRow {
    const char* label;
    int error;
    const char* folder;  // where the record goes; none: the award is not written
};

class RefusedName : public testing::TestWithParam<RefusedRow> {
protected:
    void TearDown() override { refused_with = 0; }
};

TEST_P(RefusedName, takes_the_plain_folder_only_where_the_name_is_refused)
{
    const RefusedRow& row = GetParam();
    const TempDir dir;
    const QString records = QString::fromStdString(dir.path()) + QLatin1Char('/') + record_folder_name;
    refused_with = row.error;
    LessonRecord record(records, sample_header());
    if (!row.folder) {
        try {
            record.add(sample_award(0, QStringLiteral("张伟"), QStringLiteral("5"), QStringLiteral("5")));
            FAIL() << "written";
        } catch (const scores::ScoreError& e) {
            EXPECT_EQ(e.error_number(), row.error);
        }
        EXPECT_TRUE(record.unwritten());
        EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{});
        return;
    }
    record.add(sample_award(0, QStringLiteral("张伟"), QStringLiteral("5"), QStringLiteral("5")));
    EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{row.folder});
    EXPECT_EQ(record_files(records), QStringList{record.path()});
    EXPECT_TRUE(record.path().startsWith(QString::fromStdString(dir.file(row.folder)) + QLatin1Char('/')));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, RefusedName,
    testing::Values(RefusedRow{"taken", 0, "历史记录"},
                    RefusedRow{"refused_by_a_fuse_driver", EPERM, "chengzhang-history"},
                    RefusedRow{"refused_by_the_names_charset", EINVAL, "chengzhang-history"},
                    RefusedRow{"not_allowed", EACCES, nullptr}),
    [](const testing::TestParamInfo<RefusedRow>& row) { return std::string(row.param.label); });

} // namespace

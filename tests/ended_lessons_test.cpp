// The list of ended lessons beside the records: what it holds comes back,
// a line torn or changed is left out (the record's end is read then), and
// a list that is no regular file is no list.
#include "ended_lessons.h"
#include "support.h"

#include <gtest/gtest.h>

#include <QString>

#include <sys/stat.h>

#include <functional>
#include <string>

using namespace history;
using testing_support::TempDir;

namespace {

const QString first = QStringLiteral("2026-12-17 09.31.05 1a2b3c4d");
const QString second = QStringLiteral("2026-12-18 10.00.00 00ff00ff");

struct ListRow {
    const char* label;
    std::function<void(const TempDir&)> before;  // what stands at the list's name first
    QSet<QString> expected;                       // after both are noted
};

class EndedList : public testing::TestWithParam<ListRow> {};

TEST_P(EndedList, holds_what_was_noted_and_checks)
{
    const TempDir dir;
    const QString folder = QString::fromStdString(dir.path());
    GetParam().before(dir);
    note_ended(folder, first);
    note_ended(folder, second);
    EXPECT_EQ(ended_lessons(folder), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, EndedList,
    testing::Values(
        ListRow{"new", [](const TempDir&) {}, {first, second}},
        ListRow{"after_a_torn_line",
                [](const TempDir& d) { testing_support::write_all(d.file("ended-lessons.txt"), "已结束\t2026-12"); },
                {first, second}},
        ListRow{"after_a_changed_line",
                [](const TempDir& d) {
                    testing_support::write_all(d.file("ended-lessons.txt"),
                                               "已结束\t2026-12-16 08.00.00 12345678\t00000000\n");
                },
                {first, second}},
        ListRow{"a_fifo", [](const TempDir& d) { ::mkfifo(d.file("ended-lessons.txt").c_str(), 0644); }, {}},
        ListRow{"a_folder", [](const TempDir& d) { ::mkdir(d.file("ended-lessons.txt").c_str(), 0755); }, {}}),
    [](const testing::TestParamInfo<ListRow>& row) { return std::string(row.param.label); });

TEST(EndedList, a_missing_folder_has_none)
{
    const TempDir dir;
    EXPECT_TRUE(ended_lessons(QString::fromStdString(dir.file("gone"))).isEmpty());
}

} // namespace

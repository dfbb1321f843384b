// The history of a records' folder as written by the lessons' own records.
#include "history_view.h"
#include "lesson_record.h"
#include "qstring_print.h"
#include "record_folder.h"
#include "support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace history {
namespace {

// One hour in milliseconds, the unit Moment::utc_msecs counts in, so lesson n below starts n hours
// after first_start.
constexpr std::int64_t hour = 3'600'000;
// 2026-12-17T08:00:00+08:00
constexpr Moment first_start{1'797'465'600'000, 8 * 3600};

// Keeps first_start's offset, so every moment in these records reads on the same clock.
Moment after(std::int64_t msecs)
{
    return Moment{first_start.utc_msecs + msecs, first_start.offset_seconds};
}

// Lesson n gets an id whose hour is 8 + n, zero-padded to two digits, with n as the id's last
// digit: lesson 2 reads "10.00.00 00000002". Ids therefore sort in lesson order. Every header
// lists 张三 at 5.
LessonHeader header_at(int lesson)
{
    LessonHeader header;
    header.id = QStringLiteral("2026-12-17 %1.00.00 0000000%2").arg(8 + lesson, 2, 10, QLatin1Char('0')).arg(lesson);
    header.started = after(lesson * hour);
    header.computer = QStringLiteral("教室电脑");
    header.totals = {{QStringLiteral("张三"), QStringLiteral("5")}};
    return header;
}

// Each lesson awards 张三 +2, reaching 7, one minute after its start, and "李 四" -1, reaching -1,
// after two minutes. The given marks are added after the awards.
void write_lesson(const QString& folder, int lesson, const QList<Mark>& marks)
{
    LessonRecord record(folder, header_at(lesson));
    record.add(Award{0, after(lesson * hour + 60'000), QStringLiteral("张三"), QStringLiteral("2"), QStringLiteral("7")});
    record.add(Award{0, after(lesson * hour + 120'000), QStringLiteral("李 四"), QStringLiteral("-1"), QStringLiteral("-1")});
    for (const Mark& mark : marks)
        record.mark(mark);
}

// The lessons are written out of order, 2, 0, 1, beside a text file that is no record. That file
// must add no lesson and no damaged line.
TEST(ReadHistory, EveryLessonOfTheFolderWithItsState)
{
    const testing_support::TempDir dir;
    const QString folder = QString::fromStdString(dir.path()) + QLatin1Char('/') + record_folder_name;
    write_lesson(folder, 2, {});
    // Lesson 0 is saved, lesson 1 is set aside for lesson 2, and lesson 2 has no mark but is the
    // running lesson passed to read_history. Their awards are therefore counted, set_aside and
    // counted.
    write_lesson(folder, 0, {Mark{Mark::Kind::saved, after(hour / 2), QStringLiteral("d")}});
    write_lesson(folder, 1, {Mark{Mark::Kind::set_aside, after(2 * hour), header_at(2).id}});
    testing_support::write_all(dir.path() + "/" + record_folder_name.toStdString() + "/说明.txt", "x");

    const History history = read_history(folder, header_at(2).id);

    EXPECT_EQ(history.lessons, (QStringList{header_at(0).id, header_at(1).id, header_at(2).id}));
    ASSERT_EQ(history.awards.size(), 6);
    const AwardState states[] = {AwardState::counted, AwardState::set_aside, AwardState::counted};
    for (qsizetype i = 0; i < history.awards.size(); ++i) {
        // Two awards a lesson in lesson order: i / 2 is the lesson and i % 2 + 1 the award's
        // number within it.
        EXPECT_EQ(history.awards[i].lesson, i / 2) << i;
        EXPECT_EQ(history.awards[i].award.number, std::uint64_t(i % 2 + 1)) << i;
        EXPECT_EQ(history.awards[i].state, states[i / 2]) << i;
    }
    EXPECT_EQ(history.first_totals,
              (QList<StartTotal>{{QStringLiteral("张三"), QStringLiteral("5")}, {QStringLiteral("李 四"), QStringLiteral("0")}}));
    EXPECT_TRUE(history.damaged.isEmpty());
    // All three lessons fall on one day, so each name gets one point. 张三 has 5 + 2 + 2 = 9,
    // because lesson 1's set-aside award adds nothing. "李 四" has 0 - 1 - 1 = -2.
    const QList<GrowthLine> growth = growth_by_day(history);
    ASSERT_EQ(growth.size(), 2);
    ASSERT_EQ(growth[0].days.size(), 1);
    EXPECT_EQ(growth[0].days[0].total, QStringLiteral("9"));
    EXPECT_EQ(growth[1].days[0].total, QStringLiteral("-2"));
}

// A folder that does not exist yields an empty history rather than an error.
TEST(ReadHistory, AFolderNotMadeYetHasNone)
{
    const testing_support::TempDir dir;
    const History history = read_history(QString::fromStdString(dir.file("历史记录")), {});
    EXPECT_TRUE(history.lessons.isEmpty());
    EXPECT_TRUE(history.awards.isEmpty());
}

} // namespace
} // namespace history

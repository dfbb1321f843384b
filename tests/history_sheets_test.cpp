// The history's sheets of an exported workbook, 明细 and 每周, written from
// a history built here and read back by openpyxl (tests/read_sheet.py):
// the value and type of every cell, the frozen header, the filter.
#include "history_sheet_rows.h"
#include "history_sheets.h"
#include "history_words.h"
#include "sheet_readback.h"
#include "support.h"
#include "table_export.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace sheet_testing;
using testing_support::TempDir;

namespace {

// Beijing's offset from UTC in seconds, 8 × 3600 = 28800, the default clock of at().
constexpr int china = 8 * 3600;

struct Given {
    // Index into Case::lessons.
    int lesson;
    history::AwardState state;
    QDateTime at;  // with its offset
    QString name;
    QString points;
    QString total;
};

// An award as the export writes it, every cell spelled out.
struct Case {
    const char* title;
    // Lesson ids whose start lesson_words turns into 明细's lesson column.
    QStringList lessons;
    QList<history::StartTotal> first_totals;
    std::vector<Given> awards;  // oldest first, as the history holds them
    std::vector<ShownAward> shown;   // newest first, as 明细 lists them
};

// The msecs argument checks that sub-second parts are dropped: 08:10:30.250 shows as "08:10:30".
QDateTime at(int month, int day, int hour, int minute, int second, int msecs = 0, int offset = china)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second, msecs), QTimeZone(offset));
}

const QString zhang = QStringLiteral("张伟");
// Starts with "=", and the expected rows still hold it as a text cell.
const QString formula = QStringLiteral("=SUM(A1)");
const QString two_lines = QStringLiteral("李\n娜");
const QString wang = QStringLiteral("王芳");
// The first integer a double cannot hold exactly. TheTermsWeeksByTheirMondays expects it as a text
// cell.
const QString beyond = QStringLiteral("9007199254740993");  // 2^53 + 1

using enum history::AwardState;

// Three weeks across the end of November: a lesson running past midnight
// into December, one set aside, one lost and not taken back yet.
Case term()
{
    // 明细 lists the awards in the reverse of their given order. The lesson column drops the id's
    // seconds, so "08.05.00" shows as 08:05. The last column maps counted, set_aside and unsaved
    // to 否, 是 and 未保存. Lesson 1 starts at 23:50 and its awards fall after midnight. They show on
    // the next day but keep the lesson's start day. The unsaved award's total is -9007199254740990
    // + 1 = -9007199254740989.
    return {
        "a term",
        {QStringLiteral("2026-11-26 08.05.00 a1b2c3d4"), QStringLiteral("2026-11-30 23.50.41 b2c3d4e5"),
         QStringLiteral("2026-12-09 09.31.05 c3d4e5f6"), QStringLiteral("2026-12-10 10.00.00 d4e5f6a7"),
         QStringLiteral("2026-12-11 13.20.00 e5f6a7b8")},
        {{zhang, "0"}, {formula, "0"}, {two_lines, "0"}, {QStringLiteral("赵六"), "5"}},
        {
            {0, counted, at(11, 26, 8, 10, 30, 250), zhang, "3", "3"},
            {0, counted, at(11, 26, 8, 12, 0), formula, "2", "2"},
            // 16:30 UTC on 30 November is half past midnight in Beijing.
            {1, counted, at(11, 30, 16, 30, 0, 0, 0).toOffsetFromUtc(china), zhang, "-1", "2"},
            {1, counted, at(12, 1, 0, 40, 59, 999), two_lines, beyond, beyond},
            {1, counted, at(12, 1, 0, 41, 10), formula, "-9007199254740992", "-9007199254740990"},
            {2, set_aside, at(12, 9, 9, 35, 0), zhang, "5", "7"},
            {3, unsaved, at(12, 10, 10, 1, 0), formula, "1", "-9007199254740989"},
            {4, counted, at(12, 11, 13, 25, 0), wang, "4", "4"},
        },
        {
            {"2026-12-11", "13:25:00", wang, "4", "4", "12月11日 13:20", "否"},
            {"2026-12-10", "10:01:00", formula, "1", "-9007199254740989", "12月10日 10:00", "未保存"},
            {"2026-12-09", "09:35:00", zhang, "5", "7", "12月9日 09:31", "是"},
            {"2026-12-01", "00:41:10", formula, "-9007199254740992", "-9007199254740990", "11月30日 23:50", "否"},
            {"2026-12-01", "00:40:59", two_lines, beyond, beyond, "11月30日 23:50", "否"},
            {"2026-12-01", "00:30:00", zhang, "-1", "2", "11月30日 23:50", "否"},
            {"2026-11-26", "08:12:00", formula, "2", "2", "11月26日 08:05", "否"},
            {"2026-11-26", "08:10:30", zhang, "3", "3", "11月26日 08:05", "否"},
        },
    };
}

std::vector<Case> cases()
{
    // The empty case leaves each history sheet with its header row alone.
    return {term(), {"no history", {}, {}, {}, {}}};
}

// googletest finds this overload for Case parameters, so failures name the case by its title.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.title;
}

history::History history_of(const Case& c)
{
    history::History history;
    history.lessons = c.lessons;
    history.first_totals = c.first_totals;
    // Award numbers run 1, 2, 3 … over all awards in the given order, across lessons.
    std::uint64_t number = 0;
    for (const Given& g : c.awards)
        history.awards.append({{++number, history::Moment::of(g.at), g.name, g.points, g.total}, g.lesson, g.state});
    return history;
}

QJsonObject exported(const history::History& history, const TempDir& dir)
{
    // One chart point for zhang and a default heading fill the first sheet. The date is a fixed
    // today, so the output does not depend on the clock.
    const QList<classroom::ChartPoint> points{{zhang, "2", 2}};
    const classroom::TableHeading heading;
    const QString path = QString::fromStdString(dir.file("成绩.xlsx"));
    classroom::write_sheet_file({points, heading, history, QDate(2026, 12, 17)}, path);
    return read_back(dir.file("成绩.xlsx"));
}

QJsonObject sheet_named(const QJsonObject& book, const QString& name)
{
    // A sheet not in the book gives an empty object, so the checks that follow fail instead of
    // reading a missing key.
    return book["by_name"].toObject()[name].toObject();
}

class HistorySheets : public testing::TestWithParam<Case> {};

TEST_P(HistorySheets, AwardsNewestFirstWithEveryCellTyped)
{
    TempDir dir;
    const QJsonObject book = exported(history_of(GetParam()), dir);
    // The first sheet comes first, then the two history sheets in this order.
    EXPECT_EQ(book["sheets"].toArray(), (QJsonArray{"成绩", "明细", "每周"}));
    const QJsonObject awards = sheet_named(book, "明细");
    EXPECT_EQ(first_row_difference(awards["rows"].toArray(), expected_awards(GetParam().shown)), "");
    // Freezing at A2 keeps the header row in view.
    EXPECT_EQ(awards["freeze"].toString(), "A2");
    // The filter spans the seven columns A to G and the header plus every award. The term's 8
    // awards give "A1:G9"; no history gives "A1:G1".
    EXPECT_EQ(awards["filter"].toString(), QStringLiteral("A1:G%1").arg(GetParam().shown.size() + 1));
    // The widest total shown whole, however long a text it is.
    qsizetype widest_total = 0;
    for (const ShownAward& shown : GetParam().shown)
        widest_total = std::max(widest_total, shown.total.size());
    // Column E holds totals. The longest in the term, "-9007199254740990", has 17 characters.
    EXPECT_GE(awards["widths"].toObject()["E"].toDouble(), double(widest_total));
}

TEST_P(HistorySheets, WeeksAsTheWeeklyTableHasThem)
{
    TempDir dir;
    const history::History history = history_of(GetParam());
    const QJsonObject weeks = sheet_named(exported(history, dir), "每周");
    EXPECT_EQ(first_row_difference(weeks["rows"].toArray(), expected_weeks(history::weekly_table(history))), "");
    // B2 keeps both the header row and the name column in view.
    EXPECT_EQ(weeks["freeze"].toString(), "B2");
    EXPECT_EQ(weeks["orientation"].toString(), "landscape");
}

INSTANTIATE_TEST_SUITE_P(Histories, HistorySheets, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& param) {
                             // Test names are titles without spaces, "aterm" and "nohistory".
                             // std::erase on a string needs C++20.
                             std::string name = param.param.title;
                             std::erase(name, ' ');
                             return name;
                         });

// The term's weeks by their Mondays, across the month's end; a large total
// stays whole text in the week it was reached.
TEST(HistorySheets, TheTermsWeeksByTheirMondays)
{
    TempDir dir;
    // The awards span three weeks, each named by its Monday, with two columns per week. two_lines'
    // large award falls in the second week, columns 3 and 4. The name "=SUM(A1)" stays a text
    // cell, not a formula.
    const QJsonArray rows = sheet_named(exported(history_of(term()), dir), "每周")["rows"].toArray();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0].toArray(),
              header_row({"姓名", "11月23日那周 得分", "11月23日那周 总分", "11月30日那周 得分", "11月30日那周 总分",
                          "12月7日那周 得分", "12月7日那周 总分"}));
    // Returns an empty array when no row starts with the name.
    const auto row_of = [&](const QString& name) {
        for (const QJsonValue& row : rows)
            if (row.toArray()[0] == text_cell(name))
                return row.toArray();
        return QJsonArray{};
    };
    EXPECT_EQ(row_of(two_lines)[3], text_cell(beyond));
    EXPECT_EQ(row_of(two_lines)[4], text_cell(beyond));
    EXPECT_EQ(row_of(formula)[0], text_cell(formula));
}

struct RowsCase {
    // The cap on award rows passed to add_award_sheet.
    qsizetype most_rows;
    const char* note;  // below the awards kept, empty for none
};

// A history longer than a sheet has rows keeps its newest awards, and says
// how many older ones it left out, rather than failing the whole export.
TEST(HistorySheets, MoreAwardsThanRowsKeepTheNewest)
{
    // The term has 8 awards. A cap of 3 leaves 5 out, a cap of 7 leaves 1, and a cap of 8 fits
    // them all, with no note.
    const RowsCase cases[] = {{3, "还有 5 条更早的记录，一张表放不下"}, {7, "还有 1 条更早的记录，一张表放不下"}, {8, ""}};
    const Case given = term();
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.most_rows);
        TempDir dir;
        lxw_workbook* book = workbook_new(dir.file("a.xlsx").c_str());
        ASSERT_NE(book, nullptr);
        // Calls add_award_sheet on a bare libxlsxwriter workbook, so the cap can be set small.
        classroom::add_award_sheet(book, history_of(given), c.most_rows);
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
        QJsonArray expected = expected_awards(given.shown);
        // Keeps the header and the newest most_rows rows, then adds the note in column A with six
        // empty cells.
        while (expected.size() > c.most_rows + 1)
            expected.removeLast();
        if (*c.note)
            expected.append(QJsonArray{text_cell(QString::fromUtf8(c.note)), empty_cell(), empty_cell(), empty_cell(),
                                       empty_cell(), empty_cell(), empty_cell()});
        const QJsonObject awards = sheet_named(read_back(dir.file("a.xlsx")), "明细");
        EXPECT_EQ(first_row_difference(awards["rows"].toArray(), expected), "");
        // The filter ends at the last kept award and leaves out the note row: a cap of 3 gives
        // "A1:G4".
        EXPECT_EQ(awards["filter"].toString(), QStringLiteral("A1:G%1").arg(c.most_rows + 1));
    }
}

struct LessonCase {
    const char* id;
    const char* words;
};

TEST(HistoryWords, ALessonByItsStart)
{
    // An id with a valid date and time becomes month, day, hour and minute, with no year, no
    // seconds and no zero before the month. An hour of 25, a day the month lacks, a "T" separator,
    // a date alone and an empty id all come back unchanged.
    const LessonCase cases[] = {
        {"2026-12-17 09.31.05 1a2b3c4d", "12月17日 09:31"},
        {"2027-01-04 00.00.00 ffffffff", "1月4日 00:00"},
        {"2026-12-17 25.31.05 1a2b3c4d", "2026-12-17 25.31.05 1a2b3c4d"},
        {"2026-02-30 09.31.05 1a2b3c4d", "2026-02-30 09.31.05 1a2b3c4d"},
        {"2026-12-17T09.31.05", "2026-12-17T09.31.05"},
        {"2026-12-17", "2026-12-17"},
        {"", ""},
    };
    for (const LessonCase& c : cases)
        EXPECT_EQ(classroom::lesson_words(QString::fromUtf8(c.id)), QString::fromUtf8(c.words)) << c.id;
}

struct WeekCase {
    const char* title;
    QList<QDate> mondays;
    QStringList header;
};

TEST(HistoryWords, WeeksCarryTheirYearOnlyAcrossAYearsEnd)
{
    // The year appears only when the Mondays span two years, and then on every column. With no
    // Mondays only the name column is left.
    const WeekCase cases[] = {
        {"none", {}, {"姓名"}},
        {"one year", {QDate(2026, 11, 30), QDate(2026, 12, 7)},
         {"姓名", "11月30日那周 得分", "11月30日那周 总分", "12月7日那周 得分", "12月7日那周 总分"}},
        {"across the new year", {QDate(2026, 12, 28), QDate(2027, 1, 4)},
         {"姓名", "2026年12月28日那周 得分", "2026年12月28日那周 总分", "2027年1月4日那周 得分", "2027年1月4日那周 总分"}},
    };
    for (const WeekCase& c : cases)
        EXPECT_EQ(classroom::weekly_header(c.mondays), c.header) << c.title;
}

} // namespace

// `chengzhang --export FILE`, and the chart window's export, in a scores
// folder whose 历史记录 holds lessons' records written by the program's own
// LessonRecord: the workbook's 明细 and 每周 read back by openpyxl, cell by
// cell. A damaged line is left out, and a history that cannot be read at
// all leaves the totals to go out alone.
#include "export_run.h"
#include "history_sheet_rows.h"
#include "history_view.h"
#include "lesson_record.h"
#include "module_loader.h"
#include "record_folder.h"
#include "record_reader.h"
#include "score_file.h"
#include "sheet_readback.h"
#include "support.h"
#include "working_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

using namespace export_testing;
using namespace sheet_testing;
using testing_support::TempDir;

namespace {

constexpr int china = 8 * 3600;

struct Given {
    QDateTime at;
    QString name;
    QString points;
    QString total;
};

struct Lesson {
    QString id;
    QList<history::StartTotal> totals;
    std::vector<Given> awards;
    std::optional<history::Mark::Kind> end;  // none: closed with the window's X
};

QDateTime at(int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second), QTimeZone(china));
}

const QString zhang = QStringLiteral("张伟");
const QString formula = QStringLiteral("=SUM(A1)");
const QString two_lines = QStringLiteral("李\n娜");

// Saved, set aside and lost, over three weeks across the month's end.
std::vector<Lesson> lessons()
{
    using enum history::Mark::Kind;
    return {
        {"2026-11-27 08.00.00 0000000a",
         {{zhang, "0"}, {formula, "0"}},
         {{at(11, 27, 8, 5), zhang, "3", "3"}, {at(11, 27, 8, 6, 30), formula, "2", "2"}},
         saved},
        {"2026-12-01 09.15.00 0000000b",
         {{zhang, "3"}, {formula, "2"}},
         {{at(12, 1, 9, 20), zhang, "9007199254740993", "9007199254740996"}},
         set_aside},
        {"2026-12-08 10.30.00 0000000c", {{zhang, "3"}, {formula, "2"}}, {{at(12, 8, 10, 45), two_lines, "1", "1"}}, {}},
    };
}

void write_records(const std::string& scores_folder)
{
    const QString folder = QString::fromStdString(scores_folder) + QLatin1Char('/') + history::record_folder_name;
    for (const Lesson& lesson : lessons()) {
        history::LessonHeader header;
        header.id = lesson.id;
        header.started = history::Moment::of(lesson.awards.front().at.addSecs(-60));
        header.computer = QStringLiteral("教室电脑");
        header.process = 1;
        header.version = QStringLiteral("0.1.0");
        header.totals = lesson.totals;
        history::LessonRecord record(folder, header);
        for (const Given& g : lesson.awards)
            record.add({0, history::Moment::of(g.at), g.name, g.points, g.total});
        if (lesson.end)
            record.mark({*lesson.end, history::Moment::of(lesson.awards.back().at.addSecs(60)), {}});
    }
}

// 明细 of the three lessons, newest first.
const std::vector<ShownAward> all_shown = {
    {"2026-12-08", "10:45:00", two_lines, "1", "1", "12月8日 10:30", "未保存"},
    {"2026-12-01", "09:20:00", zhang, "9007199254740993", "9007199254740996", "12月1日 09:15", "是"},
    {"2026-11-27", "08:06:30", formula, "2", "2", "11月27日 08:00", "否"},
    {"2026-11-27", "08:05:00", zhang, "3", "3", "11月27日 08:00", "否"},
};

// 每周 as the history's own weekly table has the folder's records, as
// this test reads them.
history::WeeklyTable weeks_of(const std::string& scores_folder)
{
    QList<history::RecordFile> records;
    for (const QString& file :
         history::record_files(QString::fromStdString(scores_folder) + QLatin1Char('/') + history::record_folder_name))
        records.append(history::read_record_file(file));
    return history::weekly_table(history::history_of(records, {}));
}

QJsonObject sheet_named(const QJsonObject& book, const QString& name)
{
    return book["by_name"].toObject()[name].toObject();
}

// Flips a byte of the first award line of the lesson's record, as a torn
// write would.
void damage_first_award(const std::string& scores_folder, const QString& lesson)
{
    const std::string file = scores_folder + "/" + history::record_folder_name.toStdString() + "/" +
                             (lesson + history::record_suffix).toStdString();
    std::string bytes = testing_support::read_all(file);
    const std::size_t award = bytes.find("\n加分\t");
    ASSERT_NE(award, std::string::npos) << file;
    bytes[bytes.find('\t', award) + 1] ^= 0x01;
    testing_support::write_all(file, bytes);
}

struct Folder {
    TempDir dir;
    Folder()
    {
        scores::write_score_file(testing_support::table({{U"张伟", 3}, {U"=SUM(A1)", 2}}), dir.file("zsm1.pkl"));
        write_records(dir.path());
    }
};

struct Case {
    const char* title;
    std::vector<ShownAward> shown;
    void (*change)(const std::string& folder);
};

TEST(ExportHistory, TheRecordsSheetsCellByCell)
{
    const Case cases[] = {
        {"records as written", all_shown, [](const std::string&) {}},
        // The lost lesson's award torn: the other lessons' awards all there.
        {"a damaged line", {all_shown[1], all_shown[2], all_shown[3]},
         [](const std::string& folder) { damage_first_award(folder, lessons()[2].id); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const Folder folder;
        c.change(folder.dir.path());
        const Outcome run = export_in(folder.dir.path(), "成绩.xlsx");
        ASSERT_TRUE(run.finished && run.status == 0) << run.err;
        EXPECT_EQ(run.err, "");
        const QJsonObject book = read_back(folder.dir.file("成绩.xlsx"));
        EXPECT_EQ(book["sheets"].toArray(), (QJsonArray{"成绩", "明细", "每周"}));
        EXPECT_EQ(book["rows"].toArray().size(), 5);
        EXPECT_EQ(first_row_difference(sheet_named(book, "明细")["rows"].toArray(), expected_awards(c.shown)), "");
        EXPECT_EQ(first_row_difference(sheet_named(book, "每周")["rows"].toArray(), expected_weeks(weeks_of(folder.dir.path()))),
                  "");
    }
}

// A records' folder that the user exporting cannot open: the workbook
// still holds every total, its history's sheets their headers alone, and
// the command says why they are empty.
TEST(ExportHistory, AnUnreadableHistoryLeavesTheTotals)
{
    if (::geteuid() != 0 || !nobody_can_run_the_program())
        GTEST_SKIP() << "needs root, and a build tree that the user nobody can reach";
    const Folder folder;
    ASSERT_EQ(::chmod(folder.dir.path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(folder.dir.file("zsm1.pkl").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.dir.file(history::record_folder_name.toStdString()).c_str(), 0700), 0);
    const Outcome run = export_in(folder.dir.path(), "成绩.xlsx", {.as_nobody = true, .temporary_folder = {}});
    ASSERT_TRUE(run.finished && run.status == 0) << run.err;
    const QJsonObject book = read_back(folder.dir.file("成绩.xlsx"));
    const QJsonArray totals = book["rows"].toArray();
    ASSERT_EQ(totals.size(), 5);
    EXPECT_EQ(totals[3].toArray()[1], text_cell(zhang));
    EXPECT_EQ(totals[4].toArray()[1], text_cell(formula));
    EXPECT_EQ(sheet_named(book, "明细")["rows"].toArray(), QJsonArray{expected_awards({}).at(0)});
    EXPECT_EQ(sheet_named(book, "每周")["rows"].toArray(), QJsonArray{QJsonArray{text_cell("姓名")}});
    EXPECT_NE(run.err.find("注意：成长记录读不出来"), std::string::npos) << run.err;
}

// The chart window's "导出表格…" goes through the same module with the
// history of the scores folder start-up used.
TEST(ExportHistory, TheChartWindowsExportTakesTheScoresFoldersHistory)
{
    const Folder folder;
    int argc = 1;
    char name[] = "export_history_tests";
    char* argv[] = {name, nullptr};
    const QCoreApplication app(argc, argv);
    ASSERT_EQ(::chdir(folder.dir.path().c_str()), 0);
    classroom::remember_working_folder();
    const QString path = QString::fromStdString(folder.dir.file("成绩.xlsx"));
    EXPECT_EQ(classroom::export_through_sheets({{zhang, "3", 3}}, {}, path), "");
    const QJsonObject book = read_back(folder.dir.file("成绩.xlsx"));
    EXPECT_EQ(first_row_difference(sheet_named(book, "明细")["rows"].toArray(), expected_awards(all_shown)), "");
}

TEST(ExportHistory, ACsvHoldsTheTotalsAlone)
{
    const Folder folder;
    const Outcome run = export_in(folder.dir.path(), "成绩.csv");
    ASSERT_TRUE(run.finished && run.status == 0) << run.err;
    EXPECT_EQ(testing_support::read_all(folder.dir.file("成绩.csv")),
              "\xEF\xBB\xBF序号,姓名,分数,名次\r\n1,张伟,3,1\r\n2,'=SUM(A1),2,2\r\n");
}

} // namespace

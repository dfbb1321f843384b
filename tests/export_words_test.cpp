// The export's failure line as the teacher reads it: for every cause the
// system can give, Chinese words and the paths they quote, no English.
#include "error.h"
#include "export_words.h"
#include "sheet_error.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

// A teacher's documents folder as an absolute path of each system.
#ifdef _WIN32
const QString documents = QStringLiteral("C:/Users/teacher/Documents/grade3");
#else
const QString documents = QStringLiteral("/home/teacher/Documents/grade3");
#endif
const QString target = documents + QStringLiteral("/scores.xlsx");

// The line without the target's path, its folder and its name, and without
// "U 盘", which is how the teacher says a stick.
QString latin_beyond_the_paths(QString line)
{
    line.remove(target).remove(documents).remove(QStringLiteral("scores.xlsx"));
    line.remove(QStringLiteral("U 盘"));
    QString latin;
    for (const QChar c : line)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            latin += c;
    return latin;
}

void expect_chinese(const std::exception& failure, const std::string& what)
{
    const QString line = classroom::export_failure_words(failure, target);
    EXPECT_TRUE(line.startsWith(QStringLiteral("没有导出表格："))) << what << ": " << line.toStdString();
    EXPECT_EQ(latin_beyond_the_paths(line), QString()) << what << ": " << line.toStdString();
}

TEST(ExportWords, EverySystemErrorOfEveryStepIsInChinese)
{
    for (const scores::Step step : scores::all_steps)
        for (int error = 0; error < 134; ++error)
            expect_chinese(scores::ScoreError(step, error, "cannot write " + target.toStdString()),
                           "step " + std::to_string(int(step)) + ", errno " + std::to_string(error));
}

TEST(ExportWords, FailuresOfNoFileAreInChinese)
{
    expect_chinese(scores::ScoreError("bad byte", 12, "scores.xlsx"), "content");
    expect_chinese(classroom::SheetError("cannot write the workbook: Zip generic error", QStringLiteral("生成表格时出错")),
                   "sheet");
    expect_chinese(std::bad_alloc(), "memory");
    expect_chinese(std::runtime_error("Some unforeseen failure"), "other");
}

TEST(ExportWords, AFifoOrDeviceIsNamedAsNoPlainFile)
{
    const QString line = classroom::export_failure_words(
        scores::ScoreError(scores::Step::not_a_file, 0, "it is a FIFO, not a regular file"), target);
    EXPECT_EQ(line, QStringLiteral("没有导出表格：%1 不是普通文件，请换一个文件名。").arg(target));
}

} // namespace

// An export read back by the program's own names reader, the one the class
// window reads a teacher's spreadsheet with: a class exported at the end of
// a term can be made again from its own file, names in the table's order.
#include "names_reader.h"
#include "score_file.h"
#include "score_table.h"
#include "support.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

using namespace testing_support;

namespace {

// Runs the program with --export FILE in the given folder, with the display variables removed from
// its environment. It returns true only if the run ended within a minute and exited with 0;
// otherwise it records a test failure showing the program's standard error.
bool exported(const std::string& folder, const std::string& file)
{
    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(folder));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CHENGZHANG_PROGRAM), {QStringLiteral("--export"), QString::fromStdString(file)});
    // A run still going after 60000 ms fails the test instead of blocking it.
    const bool finished = program.waitForFinished(60000);
    EXPECT_TRUE(finished) << "the export did not end";
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    return finished && program.exitCode() == 0;
}

struct Case {
    const char* title;
    QStringList names;  // in the table's order, which is not pinyin's
};

// The surname changes fastest and the given name changes after each full round of seven surnames.
// For example, i = 8 gives 曾一鸣 and i = 42 gives 张伟42. Only from i = 42, past the 42 pairs, is the
// index appended to keep each name distinct.
QStringList class_of(int n)
{
    const QStringList surnames = {QStringLiteral("张"), QStringLiteral("曾"), QStringLiteral("艾"), QStringLiteral("王"),
                                  QStringLiteral("赵"), QStringLiteral("钱"), QStringLiteral("欧阳")};
    const QStringList given = {QStringLiteral("伟"), QStringLiteral("一鸣"), QStringLiteral("子涵"), QStringLiteral("静"),
                               QStringLiteral("雨桐"), QStringLiteral("浩然")};
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << surnames[i % surnames.size()] + given[(i / surnames.size()) % given.size()] +
                     (i >= surnames.size() * given.size() ? QString::number(i) : QString());
    return names;
}

} // namespace

TEST(ExportReadBack, TheNamesReaderFindsTheNamesInTheTablesOrder)
{
    const Case cases[] = {
        {"one name", {QStringLiteral("张伟")}},
        {"forty-two names", class_of(42)},
        {"names that look like formulas or numbers", {QStringLiteral("=陈静"), QStringLiteral("+李娜"),
                                                      QStringLiteral("@王芳"), QStringLiteral("李-明")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        scores::ScoreTable table;
        // Scores count down, so each name gets one less than the name before it. They run from 7
        // down to -34 for the forty-two names.
        long score = 7;
        for (const QString& name : c.names)
            table.set(std::u32string(name.toStdU32String()), score--);
        scores::write_score_file(table, dir.file("zsm1.pkl"));
        // Both formats are written from the same score file, and each is read back in turn.
        for (const char* file : {"scores.xlsx", "scores.csv"}) {
            SCOPED_TRACE(file);
            ASSERT_TRUE(exported(dir.path(), file));
            const names::NamesRead read = names::read_names_file(QString::fromStdString(dir.file(file)), true);
            EXPECT_TRUE(read.faults.isEmpty()) << read.faults.join(QLatin1Char('\n')).toStdString();
            // The reader's notes are printed only when the names differ, to help explain the
            // mismatch.
            EXPECT_EQ(read.names, c.names) << read.notes.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// A failed system call in the teacher's words: one table for the whole
// program, and every place that says a failure (the save, the start-up, the
// export, the names reader and the class files) has Chinese words of its own
// for every errno the program's file steps can meet.
#include "class_error.h"
#include "error.h"
#include "error_numbers.h"
#include "export_words.h"
#include "failure_words.h"
#include "system_words.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <functional>
#include <string>

namespace {

using scores::ScoreError;
using scores::Step;

// What gives a number or a catch-all instead of words.
bool falls_back(const QString& words)
{
    return words.contains(QStringLiteral("错误号")) || words.contains(QStringLiteral("意外"));
}

#ifdef _WIN32
// A path from the root takes the drive of the working folder there, where
// the words make it absolute.
const QString paths = QStringLiteral("([A-Z]:)?/srv/课[^（）：，。\\s]*");
#else
const QString paths = QStringLiteral("/srv/课[^（）：，。\\s]*");
#endif

// No English beyond the paths (all under /srv/课) and the file names.
bool has_latin(QString words)
{
    words.remove(QRegularExpression(paths)).remove(QStringLiteral("U 盘"));
    words.remove(QStringLiteral("zsm1.pkl")).remove(QStringLiteral("成绩.xlsx")).remove(QStringLiteral("? : *"));
    return words.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

struct Place {
    const char* name;
    std::function<QString(int)> words;
};

const Place places[] = {
    {"the table", [](int e) { return scores::system_words(e); }},
    {"a save at each step",
     [](int e) {
         QString all;
         for (const Step step : scores::all_steps)
             all += classroom::action_failure_words(ScoreError(step, e, "failed").in_file("/srv/课/zsm1.pkl"));
         return all;
     }},
    {"the start-up",
     [](int e) {
         return classroom::start_up_failure_words(ScoreError(Step::read, e, "failed").in_file("/srv/课/zsm1.pkl"));
     }},
    {"the export",
     [](int e) {
         return classroom::export_failure_words(ScoreError(Step::create, e, "failed").in_file("/srv/课/成绩.xlsx"),
                                                QStringLiteral("/srv/课/成绩.xlsx"));
     }},
    {"a class's files",
     [](int e) {
         return classroom::start_up_failure_words(
             classes::ClassError(classes::ClassError::Kind::system, QStringLiteral("/srv/课"), classes::system_cause(e)));
     }},
};

TEST(SystemWords, EveryKnownErrorHasWordsInEveryPlace)
{
    for (const Place& place : places)
        for (const int error : scores::known_system_errors()) {
            const QString words = place.words(error);
            EXPECT_FALSE(falls_back(words)) << place.name << ", errno " << error << ": " << words.toStdString();
            EXPECT_FALSE(has_latin(words)) << place.name << ", errno " << error << ": " << words.toStdString();
        }
}

// The table's words tell the causes apart; an errno it does not know keeps
// its number for whoever helps the teacher.
TEST(SystemWords, TellTheCausesApart)
{
    const struct {
        int error;
        const char* words;
    } cases[] = {
        {ENOENT, "文件或文件夹不存在"},
        {EACCES, "没有权限（这个文件或文件夹不许这个用户读写）"},
        {ENOTDIR, "路径中有一段是文件，不是文件夹"},
        {EISDIR, "这是一个文件夹，不是文件"},
        {ENOSPC, "磁盘已满"},
        {EROFS, "磁盘是只读的，不能写入"},
        {EIO, "磁盘读写出错，可能是 U 盘或硬盘有问题；在网络文件夹里时，也可能是那里已经满了或者网络断了"},
        {ENOTCONN, "连不上文件所在的 U 盘或网络文件夹，可能是 U 盘被拔掉或网络断了"},
    };
    QSet<QString> seen;
    for (const auto& c : cases) {
        EXPECT_EQ(scores::system_words(c.error), QString::fromUtf8(c.words)) << c.error;
        seen.insert(scores::system_words(c.error));
    }
    EXPECT_EQ(seen.size(), qsizetype(std::size(cases)));
    EXPECT_EQ(scores::system_words(EBADMSG), QStringLiteral("系统出错（错误号 %1）").arg(EBADMSG));
}

// A stick pulled out is said as such wherever it is met.
TEST(SystemWords, APulledOutStickIsSaidAsSuchEverywhere)
{
    for (const int error : {ENODEV, ENOTCONN, ESTALE, ENXIO, ETIMEDOUT}) {
        EXPECT_TRUE(scores::disconnected(error)) << error;
        for (const Place& place : places)
            EXPECT_TRUE(place.words(error).contains(QStringLiteral("连不上")))
                << place.name << ", errno " << error << ": " << place.words(error).toStdString();
    }
}

} // namespace

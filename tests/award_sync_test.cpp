// "记录" makes its award durable before the teacher sees it: the award's
// line is in the lesson's record and flushed to the disk (fsync or
// fdatasync, which this program's own definitions stand in front of) while
// the result label still shows the total before it. A points text "记录"
// turns down writes and flushes nothing.
#include "interposed_calls.h"
#include "lesson_keeping.h"
#include "program.h"
#include "record_reader.h"
#include "window_fixture.h"
#include "working_folder.h"

#include <QLabel>
#include <QList>
#include <QTest>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

// What a flush of a record file saw, once the disk had it.
struct Flush {
    QString label;                   // the result label's text then
    QList<history::Award> awards;    // the record as read then
};

QList<Flush> flushes;
bool watching = false;

QString path_of(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target);
    return n > 0 ? QString::fromUtf8(target, n) : QString();
}

// The record files of the lessons' folder; not the folder itself.
bool is_record(int fd, const QString& path)
{
    return !testing_support::is_folder(fd) && path.contains(QStringLiteral("/历史记录/"));
}

void note_flush(int fd)
{
    const QString path = path_of(fd);
    if (!watching || !is_record(fd, path))
        return;
    watching = false;  // the reader below flushes nothing, but stays unwatched all the same
    flushes.append({classroom::label4 ? classroom::label4->text() : QString(), history::read_record_file(path).awards});
    watching = true;
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto next = testing_support::real_call<int (*)(int)>("fsync");
    const int done = next(fd);
    if (done == 0)
        note_flush(fd);
    return done;
}

extern "C" int fdatasync(int fd)
{
    static const auto next = testing_support::real_call<int (*)(int)>("fdatasync");
    const int done = next(fd);
    if (done == 0)
        note_flush(fd);
    return done;
}

namespace {

// An award typed and what the record and the label must show for it;
// an empty total: turned down.
struct Typed {
    QString name;
    QString points;
    QString recorded_points;
    QString total;
};

using Lesson = QList<Typed>;

} // namespace

Q_DECLARE_METATYPE(Lesson)

class AwardSyncTest : public QObject, protected WindowFixture {
    Q_OBJECT

private:
    // The flushes of one press: the first that saw the award on disk must
    // have seen the label before the press.
    void expect_flushed_before_shown(const Typed& award, qsizetype number, const QString& label_before)
    {
        const Flush* first = nullptr;
        for (const Flush& flush : flushes)
            if (!first && flush.awards.size() >= number)
                first = &flush;
        QVERIFY2(first, qPrintable(QStringLiteral("award %1 was never flushed").arg(number)));
        const history::Award& kept = first->awards[number - 1];
        QCOMPARE(kept.name, award.name);
        QCOMPARE(kept.points, award.recorded_points);
        QCOMPARE(kept.total, award.total);
        QCOMPARE(first->label, label_before);
        QCOMPARE(classroom::label4->text(), award.name + award.total);
    }

private slots:
    void init()
    {
        QVERIFY(open_fresh_window());
        classroom::remember_working_folder();
        classroom::begin_lesson_record(QString());
    }
    void cleanup()
    {
        watching = false;
        close_window();
    }

    void each_award_is_flushed_before_its_label_data()
    {
        QTest::addColumn<Lesson>("lesson");
        QTest::newRow("one award") << Lesson{{"张伟", "5", "5", "5"}};
        QTest::newRow("a name of the roster, again and below zero")
            << Lesson{{"陈嘉怡", "3", "3", "3"}, {"陈嘉怡", "-10", "-10", "-7"}, {"陈嘉怡", " +2 ", "2", "-5"}};
        QTest::newRow("odd names")
            << Lesson{{"", "1", "1", "1"}, {" 张 伟 ", "１２", "12", "12"}, {"<b>李娜</b>", "1_000", "1000", "1000"}};
        QTest::newRow("a turned-down text between two awards")
            << Lesson{{"张伟", "5", "5", "5"}, {"张伟", "五", "", ""}, {"张伟", "-5", "-5", "0"}};
        QTest::newRow("a total beyond any machine number")
            << Lesson{{"张伟", "99999999999999999999999", "99999999999999999999999", "99999999999999999999999"},
                      {"张伟", "1", "1", "100000000000000000000000"}};
    }

    void each_award_is_flushed_before_its_label()
    {
        QFETCH(Lesson, lesson);
        qsizetype recorded = 0;
        for (const Typed& award : lesson) {
            const QString label_before = classroom::label4->text();
            flushes.clear();
            watching = true;
            record(award.name, award.points);
            watching = false;
            if (award.total.isEmpty()) {
                QVERIFY2(flushes.isEmpty(), "a turned-down points text flushed the record");
                QCOMPARE(classroom::label4->text(), label_before);
                continue;
            }
            expect_flushed_before_shown(award, ++recorded, label_before);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_MAIN(AwardSyncTest)
#include "award_sync_test.moc"

// The lesson's record as the window keeps it: a record that cannot be
// written is told once and caught up later, and a lost lesson's box takes
// its points back, sets them aside for good, or decides nothing.
#include "lesson_history.h"
#include "lesson_keeping.h"
#include "lesson_record.h"
#include "lost_lesson_box.h"
#include "lost_lesson_offer.h"
#include "lost_lessons.h"
#include "notice.h"
#include "program.h"
#include "record_folder.h"
#include "record_reader.h"
#include "window_fixture.h"
#include "working_folder.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace classroom;

namespace {

// Empty when no notice is shown or the notice is not a QLabel, so "no notice" compares as an empty
// string.
QString notice_text()
{
    const auto* label = qobject_cast<const QLabel*>(shown_notice());
    return label ? label->text() : QString();
}

// A process number nobody uses any more: a child's, once it has ended.
std::int64_t ended_process()
{
    // The child exits at once. Reaping it with waitpid matters, because an unreaped child would
    // stay a zombie whose number still exists.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

struct GivenAward {
    QString name;
    QString points;
};

// A lesson of this computer whose program ended without "关闭".
QString write_lost_lesson(const QList<GivenAward>& awards)
{
    // The header says this computer and this boot, an hour ago, from a process that has ended.
    // That is what marks the lesson as lost rather than still running.
    history::LessonHeader header;
    header.started = history::Moment::of(QDateTime::currentDateTime().addSecs(-3600));
    header.id = history::new_record_id(header.started);
    header.computer = history::computer_name();
    header.boot = history::boot_id();
    header.process = ended_process();
    header.totals = {{QStringLiteral("张伟"), QStringLiteral("10")}};
    history::LessonRecord lost(history::record_folder_name, header);
    for (const GivenAward& given : awards)
        lost.add(history::Award{0, history::Moment::now(), given.name, given.points, given.points});
    return lost.path();
}

QList<history::Mark::Kind> marks_of(const QString& path)
{
    QList<history::Mark::Kind> kinds;
    for (const history::Mark& mark : history::read_record_file(path).marks)
        kinds.append(mark.kind);
    return kinds;
}

} // namespace

class LessonKeepingWindowTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void init()
    {
        // Each slot starts with a fresh window and a lesson record begun, and cleanup closes the
        // window, so no slot sees another's state.
        QVERIFY(open_fresh_window());
        remember_working_folder();
        begin_lesson_record(QString());
    }
    void cleanup() { close_window(); }

    void a_record_that_cannot_be_written_is_told_once_and_caught_up()
    {
        // A plain file where the record folder belongs keeps the record from being written.
        QFile blocking(history::record_folder_name);
        QVERIFY(blocking.open(QIODevice::WriteOnly));
        blocking.close();

        record(QStringLiteral("张伟"), QStringLiteral("5"));
        // The result label still shows the total even though the record failed.
        QCOMPARE(label4->text(), QStringLiteral("张伟5"));
        QVERIFY2(notice_text().contains(QStringLiteral("成长记录现在写不进去")), qPrintable(notice_text()));
        record(QStringLiteral("李娜"), QStringLiteral("-2"));
        QCOMPARE(label4->text(), QStringLiteral("李娜-2"));
        // The second failed write shows no notice: the failure is told only once.
        QVERIFY2(notice_text().isEmpty(), qPrintable(notice_text()));

        // With the blocking file gone, the next award writes all three, numbered 1 to 3, and the
        // first name's total reaches 5 + 3 = 8.
        QVERIFY(QFile::remove(history::record_folder_name));
        record(QStringLiteral("张伟"), QStringLiteral("3"));
        QCOMPARE(label4->text(), QStringLiteral("张伟8"));
        const QStringList files = history::record_files(history::record_folder_name);
        QCOMPARE(files.size(), 1);
        const history::RecordFile written = history::read_record_file(files.first());
        QCOMPARE(written.damaged.size(), 0);
        QStringList awards;
        for (const history::Award& a : written.awards)
            awards << QStringLiteral("%1 %2 %3 %4").arg(a.number).arg(a.name, a.points, a.total);
        QCOMPARE(awards, QStringList({QStringLiteral("1 张伟 5 5"), QStringLiteral("2 李娜 -2 -2"),
                                      QStringLiteral("3 张伟 3 8")}));
    }

    void a_lost_lesson_is_answered_data()
    {
        // 0 presses Return, 1 clicks the set_aside button, and 2 presses Escape.
        QTest::addColumn<int>("answer");  // the key or button
        QTest::addColumn<bool>("given");
        QTest::addColumn<QList<history::Mark::Kind>>("marks");
        QTest::addColumn<bool>("asked_again");
        QTest::newRow("Return takes it back") << 0 << true
                                              << QList<history::Mark::Kind>{history::Mark::Kind::taken_back} << false;
        QTest::newRow("不要了 sets it aside") << 1 << false
                                             << QList<history::Mark::Kind>{history::Mark::Kind::set_aside} << false;
        // Escape leaves no mark, so the lost lesson is still undecided and is offered at the next
        // start.
        QTest::newRow("Escape decides nothing") << 2 << false << QList<history::Mark::Kind>{} << true;
    }

    void a_lost_lesson_is_answered()
    {
        QFETCH(int, answer);
        QFETCH(bool, given);
        QFETCH(QList<history::Mark::Kind>, marks);
        QFETCH(bool, asked_again);
        // If taken back, the first name gains 4 + 2 = 6 and the second gains -1.
        const QString lost = write_lost_lesson({{QStringLiteral("张伟"), QStringLiteral("4")},
                                                {QStringLiteral("李娜"), QStringLiteral("-1")},
                                                {QStringLiteral("张伟"), QStringLiteral("2")}});
        // The label is set beforehand so the test can check that no answer changes it.
        label4->setText(QStringLiteral("陈静1"));

        QPointer<QDialog> box = offer_lost_lessons();
        QVERIFY(box);
        QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), window_wait_ms);
        QCOMPARE(box->windowTitle(), QStringLiteral("上次没有保存的分数"));
        const auto* words = box->findChild<QLabel*>(QStringLiteral("words"));
        QVERIFY(words->text().contains(QStringLiteral("窗口是直接关掉的，或者电脑突然断电了")));
        // The count must match the three awards written above.
        QVERIFY2(words->text().contains(QStringLiteral("3 次加分")), qPrintable(words->text()));
        if (answer == 0)
            QTest::keyClick(box, Qt::Key_Return);
        else if (answer == 1)
            QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("set_aside")), Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Escape);
        // The box deletes itself once answered; QPointer turns null then.
        QTRY_VERIFY_WITH_TIMEOUT(box.isNull(), window_wait_ms);

        QCOMPARE(label4->text(), QStringLiteral("陈静1"));
        const mpz_class* zhang = chengji.find(U"张伟");
        const mpz_class* li = chengji.find(U"李娜");
        // A missing name and a different total both compare as false, which matches the rows where
        // nothing is given.
        QCOMPARE(zhang && *zhang == 6, given);
        QCOMPARE(li && *li == -1, given);
        QCOMPARE(marks_of(lost), marks);

        QPointer<QDialog> again = offer_lost_lessons();
        QCOMPARE(!again.isNull(), asked_again);
        // Deleting a null pointer does nothing, so the rows where the box is not offered again
        // need no branch.
        delete again.data();
    }

    // A lesson taken back goes into the table only once this lesson's
    // record says so; where that cannot be written now, nothing is given,
    // nothing is kept to be written later (it would say the lesson was
    // taken), and the next start asks again.
    void a_take_back_the_record_cannot_hold_gives_nothing()
    {
        const QString lost = write_lost_lesson({{QStringLiteral("张伟"), QStringLiteral("4")}});
        // A folder made at this lesson's own record path blocks the record from being written
        // while the box is answered.
        const QString own = history::record_folder_name + QLatin1Char('/') + running_lesson_id() + history::record_suffix;
        QVERIFY(QDir().mkdir(own));

        QPointer<QDialog> box = offer_lost_lessons();
        QVERIFY(box);
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(box.isNull(), window_wait_ms);
        QVERIFY2(notice_text().contains(QStringLiteral("没有加回去")), qPrintable(notice_text()));
        // Either the name is absent or its total is still 0.
        QVERIFY(!chengji.find(U"张伟") || *chengji.find(U"张伟") == 0);
        // The lost record gets no mark, so it stays undecided.
        QCOMPARE(marks_of(lost), QList<history::Mark::Kind>{});

        QVERIFY(QDir().rmdir(own));
        record(QStringLiteral("李娜"), QStringLiteral("1"));
        // The catch-up holds only the new award and no mark, so the failed take-back was not kept
        // to be written later.
        const history::RecordFile written = history::read_record_file(own);
        QCOMPARE(written.awards.size(), 1);
        QCOMPARE(written.marks.size(), 0);
        QPointer<QDialog> again = offer_lost_lessons();
        QVERIFY2(again, "not offered again");
        delete again.data();
    }

    // A file that holds each name at the total the lesson's last award left
    // may hold the lesson: its save may have lost its marks.
    void a_lesson_the_file_may_hold_is_told_so_data()
    {
        QTest::addColumn<int>("zhang");
        QTest::addColumn<bool>("warned");
        // The lost awards leave totals of 6 and -1, so a table of 6 and -1 matches them and warns.
        // A table of 0 and -1 differs in one name and does not warn.
        QTest::newRow("the totals it left") << 6 << true;
        QTest::newRow("other totals") << 0 << false;
    }

    void a_lesson_the_file_may_hold_is_told_so()
    {
        QFETCH(int, zhang);
        QFETCH(bool, warned);
        write_lost_lesson({{QStringLiteral("张伟"), QStringLiteral("6")}, {QStringLiteral("李娜"), QStringLiteral("-1")}});
        chengji.set(U"张伟", zhang);
        chengji.set(U"李娜", -1);
        QPointer<QDialog> box = offer_lost_lessons();
        QVERIFY(box);
        const QString words = box->findChild<QLabel*>(QStringLiteral("words"))->text();
        QCOMPARE(words.contains(QStringLiteral("成绩里可能已经有这些分数了")), warned);
        delete box.data();
    }
};

// Because the Q_OBJECT class lives in this .cpp, the .moc include after it is needed for its slots
// to run.
QTEST_MAIN(LessonKeepingWindowTest)
#include "lesson_keeping_window_test.moc"

// "关闭" where another window saved the same score file during the lesson:
// the two are added up, the teacher is told beside "关闭", and the window
// then closes by itself or at the next key or click; and the save's way
// back to the folder start-up used.
#include "combined_notice.h"
#include "error.h"
#include "failure_words.h"
#include "interposed_calls.h"
#include "lesson_save.h"
#include "notice.h"
#include "program.h"
#include "window_fixture.h"
#include "working_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace classroom;

namespace {

// The flush the next fsync of a folder or of a file fails, once, with EIO
// (this program's own fsync stands in front of the C library's).
enum class FailingSync { none, folder, file };
FailingSync failing_sync = FailingSync::none;

} // namespace

extern "C" int fsync(int fd)
{
    const FailingSync kind = testing_support::is_folder(fd) ? FailingSync::folder : FailingSync::file;
    if (failing_sync == kind) {
        failing_sync = FailingSync::none;
        errno = EIO;
        return -1;
    }
    static const auto next = testing_support::real_call<int (*)(int)>("fsync");
    return next(fd);
}

namespace {

QString notice_text()
{
    const auto* label = qobject_cast<const QLabel*>(shown_notice());
    return label ? label->text() : QString();
}

scores::ScoreTable table_of(std::initializer_list<std::pair<std::u32string, int>> entries)
{
    scores::ScoreTable t;
    for (const auto& [name, score] : entries)
        t.set(name, score);
    return t;
}

// What another window of the same class saved meanwhile.
const scores::ScoreTable other_window = table_of({{U"陈静", 40}, {U"张伟", 35}});

struct stat stat_of(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

} // namespace

class LessonSaveWindowTest : public QObject, protected WindowFixture {
    Q_OBJECT

private:
    // Start-up as the program does it, on a file saved before; then this
    // window gives 张伟 5 and another window saves over the file.
    void start_on_a_file_another_window_saves()
    {
        scores::write_score_file(table_of({{U"陈静", 30}, {U"张伟", 30}}));
        scores::LoadedFile loaded = scores::load_score_file();
        chengji = *loaded.table;
        seen_file = loaded.seen;
        record(QStringLiteral("张伟"), QStringLiteral("5"));
        scores::write_score_file(other_window);
    }

    void expect_combined_notice()
    {
        QVERIFY(opened_window);
        QVERIFY(window->isVisible());
        QCOMPARE(notice_text(), combined_words("zsm1.pkl"));
        QVERIFY(notice_text().contains(QDir::currentPath()));
        QCOMPARE(shown_notice()->palette().color(QPalette::Window), QColor(0xe2, 0xf2, 0xe4));
        const QRect beside(anniu3->mapToGlobal(QPoint(0, 0)), anniu3->size());
        QVERIFY(qAbs(shown_notice()->geometry().top() - beside.bottom()) < 20 ||
                qAbs(shown_notice()->geometry().bottom() - beside.top()) < 20);
    }

    const scores::ScoreTable combined = table_of({{U"陈静", 40}, {U"张伟", 40}});

private slots:
    void init()
    {
        QVERIFY(open_fresh_window());
        remember_working_folder();
    }
    void cleanup() { close_window(); }

    void another_windows_save_is_added_to_and_told()
    {
        start_on_a_file_another_window_saves();
        QTest::mouseClick(anniu3, Qt::LeftButton);
        expect_combined_notice();
        QCOMPARE(scores::read_score_file(), combined);
        QVERIFY(chengji == combined);
        QTest::keyClick(window, Qt::Key_A);
        QTRY_VERIFY_WITH_TIMEOUT(opened_window.isNull(), 2000);
        QCOMPARE(scores::read_score_file(), combined);
    }

    // The lesson is saved while the notice shows: a press of "记录" then
    // only closes the window, and nothing is given that no save would keep.
    void a_click_while_told_only_closes()
    {
        start_on_a_file_another_window_saves();
        QTest::mouseClick(anniu3, Qt::LeftButton);
        expect_combined_notice();
        entrycd1->setText(QStringLiteral("张伟"));
        entrycd2->setText(QStringLiteral("9"));
        QTest::mouseClick(anniu2, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(opened_window.isNull(), 2000);
        QVERIFY(chengji == combined);
        QCOMPARE(scores::read_score_file(), combined);
    }

    void the_window_closes_by_itself_after_the_notice()
    {
        close_after_notice(window, anniu3, QStringLiteral("成绩已经保存。"), 300);
        QCOMPARE(notice_text(), QStringLiteral("成绩已经保存。"));
        QVERIFY(window->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(opened_window.isNull(), 3000);
    }

    // A file start-up read and nobody changed is saved over with the
    // window's table, and the window closes at once, telling nothing; so
    // does one put back with the same bytes (a stick pulled out and put
    // back: another device, another inode).
    void an_unchanged_file_is_saved_and_the_window_closes_data()
    {
        QTest::addColumn<bool>("put_back");
        QTest::newRow("untouched") << false;
        QTest::newRow("put back with the same bytes") << true;
    }

    void an_unchanged_file_is_saved_and_the_window_closes()
    {
        QFETCH(bool, put_back);
        scores::write_score_file(table_of({{U"陈静", 30}}));
        scores::LoadedFile loaded = scores::load_score_file();
        chengji = *loaded.table;
        seen_file = loaded.seen;
        record(QStringLiteral("张伟"), QStringLiteral("5"));
        if (put_back) {
            QVERIFY(QFile::copy(QStringLiteral("zsm1.pkl"), QStringLiteral("put back")));
            QCOMPARE(::rename("put back", "zsm1.pkl"), 0);
        }
        QTest::mouseClick(anniu3, Qt::LeftButton);
        QVERIFY2(!shown_notice(), qPrintable(notice_text()));
        QTRY_VERIFY_WITH_TIMEOUT(opened_window.isNull(), 2000);
        QCOMPARE(scores::read_score_file(), table_of({{U"陈静", 30}, {U"张伟", 5}}));
    }

    // zsm1.pkl a link onto a stick that is not plugged in: the notice names
    // the stick's folder; once it is back, "关闭" adds this lesson to the
    // stick's file.
    void a_link_onto_a_missing_stick_names_the_stick()
    {
        const QString stick = QDir::current().filePath(QStringLiteral("unplugged"));
        QVERIFY(QFile::link(stick + QStringLiteral("/zsm1.pkl"), QStringLiteral("zsm1.pkl")));
        record(QStringLiteral("张伟"), QStringLiteral("5"));
        QTest::mouseClick(anniu3, Qt::LeftButton);
        QVERIFY2(notice_text().startsWith(QStringLiteral("没有保存：这个文件夹已经不存在了（%1）").arg(stick)),
                 qPrintable(notice_text()));
        QVERIFY(window->isVisible());

        QVERIFY(QDir().mkdir(stick));
        scores::write_score_file(other_window, (stick + QStringLiteral("/zsm1.pkl")).toStdString());
        QTest::mouseClick(anniu3, Qt::LeftButton);
        QVERIFY2(notice_text().contains(stick), qPrintable(notice_text()));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(opened_window.isNull(), 2000);
        QCOMPARE(scores::read_score_file((stick + QStringLiteral("/zsm1.pkl")).toStdString()), combined);
        QVERIFY(QFileInfo(QStringLiteral("zsm1.pkl")).isSymLink());
    }

    void working_in_the_folder_start_up_used_changes_nothing()
    {
        const QString here = QDir::currentPath();
        return_to_working_folder();
        QCOMPARE(QDir::currentPath(), here);
    }

    // Something moved the process to another folder: the save goes back.
    void working_elsewhere_goes_back()
    {
        const QString here = QDir::currentPath();
        QVERIFY(QDir().mkdir(QStringLiteral("elsewhere")));
        QVERIFY(QDir::setCurrent(QStringLiteral("elsewhere")));
        return_to_working_folder();
        QCOMPARE(stat_of(QStringLiteral(".")).st_ino, stat_of(here).st_ino);
    }

    // A stick pulled out and put back: the folder at the path is another
    // one, the process works there, and "关闭" adds this lesson to the
    // stick's file.
    void a_folder_put_back_is_found_and_taken()
    {
        QVERIFY(QDir().mkdir(QStringLiteral("stick")));
        QVERIFY(QDir::setCurrent(QStringLiteral("stick")));
        remember_working_folder();
        const QString stick = QDir::currentPath();
        QVERIFY(QDir(folder.path()).rmdir(QStringLiteral("stick")));
        record(QStringLiteral("张伟"), QStringLiteral("5"));

        bool refused = false;
        try {
            return_to_working_folder();
        } catch (const scores::ScoreError& e) {
            refused = true;
            QCOMPARE(e.error_number(), ENOENT);
            QCOMPARE(QString::fromStdString(e.file()), stick + QStringLiteral("/zsm1.pkl"));
            QVERIFY2(action_failure_words(e).startsWith(QStringLiteral("没有保存：这个文件夹已经不存在了（%1）").arg(stick)),
                     qPrintable(action_failure_words(e)));
        }
        QVERIFY(refused);

        QVERIFY(QDir().mkpath(stick));
        scores::write_score_file(other_window, (stick + QStringLiteral("/zsm1.pkl")).toStdString());
        const ino_t pulled_out = stat_of(QStringLiteral(".")).st_ino;
        return_to_working_folder();
        QCOMPARE(stat_of(QStringLiteral(".")).st_ino, stat_of(stick).st_ino);
        QVERIFY(stat_of(QStringLiteral(".")).st_ino != pulled_out);
        QTest::mouseClick(anniu3, Qt::LeftButton);
        QVERIFY(notice_text().contains(stick));
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(opened_window.isNull(), 2000);
        QCOMPARE(scores::read_score_file((stick + QStringLiteral("/zsm1.pkl")).toStdString()), combined);
    }

    // A save that failed at a flush after the file took the lesson: the
    // teacher is told it failed, and the next "关闭" saves the lesson once,
    // telling of another window's save only where there was one.
    void a_failed_flush_after_the_file_took_the_lesson_data()
    {
        QTest::addColumn<int>("failing");
        QTest::addColumn<bool>("in_place");
        QTest::addColumn<bool>("other_saved");
        QTest::newRow("folder after the rename") << int(FailingSync::folder) << false << false;
        QTest::newRow("folder after the rename, another window saved") << int(FailingSync::folder) << false << true;
        QTest::newRow("file after writing in place") << int(FailingSync::file) << true << false;
        QTest::newRow("file after writing in place, another window saved") << int(FailingSync::file) << true << true;
    }

    void a_failed_flush_after_the_file_took_the_lesson()
    {
        QFETCH(int, failing);
        QFETCH(bool, in_place);
        QFETCH(bool, other_saved);
        scores::write_score_file(table_of({{U"张伟", 10}}));
        ::unlink("second");
        if (in_place)
            QCOMPARE(::link("zsm1.pkl", "second"), 0);  // a second name: the save writes in place
        scores::LoadedFile loaded = scores::load_score_file();
        chengji = *loaded.table;
        seen_file = loaded.seen;
        record(QStringLiteral("张伟"), QStringLiteral("5"));
        if (other_saved)
            scores::write_score_file(table_of({{U"张伟", 10}, {U"陈静", 3}}));
        const scores::ScoreTable expected =
            other_saved ? table_of({{U"张伟", 15}, {U"陈静", 3}}) : table_of({{U"张伟", 15}});

        failing_sync = FailingSync(failing);
        QTest::mouseClick(anniu3, Qt::LeftButton);
        QCOMPARE(int(failing_sync), int(FailingSync::none));
        QVERIFY2(notice_text().startsWith(QStringLiteral("没有保存：磁盘读写出错")), qPrintable(notice_text()));
        QVERIFY(window->isVisible());
        QCOMPARE(scores::read_score_file(), expected);

        QTest::mouseClick(anniu3, Qt::LeftButton);
        if (other_saved) {
            expect_combined_notice();
            QTest::keyClick(window, Qt::Key_Escape);
        }
        QTRY_VERIFY_WITH_TIMEOUT(opened_window.isNull(), 2000);
        QCOMPARE(scores::read_score_file(), expected);
    }

    // The save's own failures in the teacher's words.
    void save_words_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("errnum");
        QTest::addColumn<QString>("words");
        const auto row = [](const char* name, scores::Step step, int errnum, const QString& words) {
            QTest::newRow(name) << int(step) << errnum << words;
        };
        row("changed file unreadable", scores::Step::content, 0,
            QStringLiteral("没有保存：另一个成长记录窗口保存过的 zsm1.pkl 读不出来"));
        row("link through a file", scores::Step::check_target, ENOTDIR,
            QStringLiteral("没有保存：zsm1.pkl 是一个指错了地方的链接"));
        row("stick pulled out", scores::Step::check_target, ENOTCONN,
            QStringLiteral("没有保存：连不上成绩文件所在的 U 盘或网络文件夹"));
        row("folder held by another copy", scores::Step::check_target, EWOULDBLOCK,
            QStringLiteral("没有保存：另一个程序正在使用 zsm1.pkl"));
    }

    void save_words()
    {
        QFETCH(int, step);
        QFETCH(int, errnum);
        QFETCH(QString, words);
        const auto e = scores::ScoreError(scores::Step(step), errnum, "cannot save").in_file("zsm1.pkl");
        const QString shown = action_failure_words(e);
        QVERIFY2(shown.startsWith(words), qPrintable(shown));
        QVERIFY2(!shown.contains(QStringLiteral("cannot")), qPrintable(shown));
    }

    // What start-up cannot examine fails it in the teacher's words.
    void start_up_words_for_a_file_that_cannot_be_examined_data()
    {
        QTest::addColumn<int>("errnum");
        QTest::addColumn<QString>("words");
        QTest::newRow("loop") << ELOOP << QStringLiteral("zsm1.pkl 是一个绕回自己的链接");
        QTest::newRow("through a file") << ENOTDIR << QStringLiteral("zsm1.pkl 是一个指错了地方的链接");
        QTest::newRow("stale") << ESTALE << QStringLiteral("所在的 U 盘或网络文件夹。\n请插回 U 盘或连好网络");
        QTest::newRow("refused") << EACCES << QStringLiteral("没有权限读取成绩文件");
        QTest::newRow("disk") << EIO << QStringLiteral("时出错：磁盘读写出错");
    }

    void start_up_words_for_a_file_that_cannot_be_examined()
    {
        QFETCH(int, errnum);
        QFETCH(QString, words);
        const auto e = scores::ScoreError(scores::Step::examine, errnum, "cannot examine").in_file("zsm1.pkl");
        const QString shown = start_up_failure_words(e);
        QVERIFY2(shown.contains(words) && shown.contains(QDir::current().filePath(QStringLiteral("zsm1.pkl"))),
                 qPrintable(shown));
    }
};

QTEST_MAIN(LessonSaveWindowTest)
#include "lesson_save_window_test.moc"

// Failed actions tell the teacher in a notice beside the pressed button,
// which takes nothing from the window: no focus, no click, no change.
#include "capture.h"
#include "module_loader.h"
#include "notice.h"
#include "score_file.h"
#include "program.h"
#include "window_fixture.h"
#include "working_folder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace classroom;

namespace {

// Returns empty when no notice is shown or when the notice is not a QLabel.
QString notice_text()
{
    const auto* label = qobject_cast<const QLabel*>(shown_notice());
    return label ? label->text() : QString();
}

// Ends every failed-save notice: the scores are kept, and closing the window directly loses them.
const QString save_advice =
    QStringLiteral("。分数都还在，解决后再按“关闭”。不要直接关窗口，否则这节课的分数会丢失。");

} // namespace

class NoticeTest : public QObject, protected WindowFixture {
    Q_OBJECT

private:
    // What the window shows, to compare before and after a failure.
    QStringList window_state() const
    {
        // Covers the labels, both entries and the star and color values. A failure must leave all
        // of them as they were.
        return {label1->text(), label4->text(), entrycd1->text(), entrycd2->text(), star.value(), color.value()};
    }

    // Presses `button` with the mouse and returns what went to standard error.
    QString press(QPushButton* button)
    {
        // Captures standard error only while the click runs, so the text returned is what this
        // press reported.
        OutputCapture errors(STDERR_FILENO);
        QTest::mouseClick(button, Qt::LeftButton);
        return errors.text();
    }

    // The notice stands beside `button`, as a tool-tip window of plain text
    // that did not take the focus.
    void expect_notice_beside(QPushButton* button, const QString& words)
    {
        QWidget* notice = shown_notice();
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice_text(), words);
        // Plain text makes input such as "<b>9</b>" show literally rather than as markup.
        QCOMPARE(qobject_cast<QLabel*>(notice)->textFormat(), Qt::PlainText);
        QCOMPARE(notice->windowType(), Qt::ToolTip);
        // A tool-tip window shown without activating leaves the focus and the active window where
        // they were.
        QVERIFY(notice->testAttribute(Qt::WA_ShowWithoutActivating));
        // On Wayland the notice is placed relative to the window it belongs to.
        QCOMPARE(notice->windowHandle()->transientParent(), window->windowHandle());
        QCOMPARE(focused_in(window), button);
        // The active window is checked only where the platform lets the test activate windows.
        if (windows_can_be_activated())
            QCOMPARE(QApplication::activeWindow(), window);
        QVERIFY(QGuiApplication::focusWindow() != notice->windowHandle());
        // The notice must lie within 20 pixels of the button's bottom edge, below it, or its top
        // edge, above it.
        const QRect beside(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(qAbs(notice->geometry().top() - beside.bottom()) < 20 ||
                     qAbs(notice->geometry().bottom() - beside.top()) < 20,
                 "the notice is not next to the pressed button");
    }

private slots:
    void init()
    {
        // Each test gets a fresh, active window and a remembered working folder. cleanup closes
        // the window again.
        QVERIFY(open_fresh_window());
        remember_working_folder();
        QVERIFY(activate(window));
    }
    void cleanup() { close_window(); }

    void rejected_points_data()
    {
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("words");
        const QString rule = QStringLiteral("”不是整数分值。请只写数字，可以在前面加半角的 + 或 -，例如 5 或 -3。");
        QTest::newRow("exponent") << QStringLiteral("1e3") << QStringLiteral("“1e3") + rule;
        QTest::newRow("Han numeral") << QStringLiteral("五") << QStringLiteral("“五") + rule;
        QTest::newRow("full-width sign") << QStringLiteral("－3") << QStringLiteral("“－3") + rule;
        QTest::newRow("markup") << QStringLiteral("<b>9</b>") << QStringLiteral("“<b>9</b>") + rule;
        // 100000 nines then "x" is quoted as its first 20 characters and an ellipsis. Empty text
        // and blanks, including the ideographic space U+3000, get the request to fill in points
        // instead.
        QTest::newRow("long") << QString(100000, QChar(u'9')) + QStringLiteral("x")
                              << QStringLiteral("“") + QString(20, QChar(u'9')) + QStringLiteral("…") + rule;
        QTest::newRow("empty") << QString() << QStringLiteral("请先填写奖励分值。");
        QTest::newRow("blanks") << QStringLiteral("  \u3000") << QStringLiteral("请先填写奖励分值。");
    }

    void rejected_points()
    {
        QFETCH(QString, points);
        QFETCH(QString, words);
        // Gives abc 5 points first, so the check below shows the rejected text changed no score.
        record(QStringLiteral("abc"), QStringLiteral("5"));
        entrycd2->setText(points);
        const QStringList before = window_state();
        const QString report = press(anniu2);
        expect_notice_beside(anniu2, words);
        // Stops here, because the later comparisons would only repeat the failure.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(window_state(), before);
        QCOMPARE(*chengji.find(U"abc"), 5);
        QVERIFY2(report.startsWith(QStringLiteral("jiafen: rejected points text ")), qPrintable(report));
        // Each rejection writes exactly one line to standard error.
        QCOMPARE(report.count(u'\n'), 1);
    }

    // A failed "关闭" keeps the focus on it, so Space presses it again.
    void failed_save_tells_and_space_tries_again()
    {
        // A folder named zsm1.pkl takes the score file's name, so saving fails.
        QVERIFY(QDir().mkdir(QStringLiteral("zsm1.pkl")));
        record(QStringLiteral("abc"), QStringLiteral("7"));
        const QStringList before = window_state();
        const QString report = press(anniu3);
        const QString folder_words = QStringLiteral("没有保存：文件夹 %1 里有一个名叫 zsm1.pkl 的文件夹，成绩文件不能用这个名字")
                                         .arg(QDir::currentPath()) + save_advice;
        expect_notice_beside(anniu3, folder_words);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(window_state(), before);
        QCOMPARE(report.count(u'\n'), 1);
        QVERIFY2(report.startsWith(QStringLiteral("save: zsm1.pkl: ")), qPrintable(report));

        // Space goes to the focused "关闭" button and fails the same way, writing the same single
        // line.
        OutputCapture errors(STDERR_FILENO);
        QTest::keyClick(anniu3, Qt::Key_Space);
        QCOMPARE(errors.text(), report);
        expect_notice_beside(anniu3, folder_words);
        if (QTest::currentTestFailed())
            return;

        // Once the folder is gone, the same key saves, and the window closes within two seconds.
        QVERIFY(QDir().rmdir(QStringLiteral("zsm1.pkl")));
        QTest::keyClick(anniu3, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(opened_window.isNull(), 2000);
        QCOMPARE(*scores::read_score_file()->find(U"abc"), 7);
    }

    // A folder removed while the program runs (a stick pulled out) is named
    // in full; once it is back, "关闭" saves into it.
    void a_removed_folder_that_is_back_takes_the_save()
    {
#ifdef _WIN32
        QSKIP("Windows removes no folder that a program stands in");
#endif
        // Enters "stick", remembers it as the working folder, then removes it from its parent
        // while the program stands in it.
        QVERIFY(QDir().mkdir(QStringLiteral("stick")));
        QVERIFY(QDir::setCurrent(QStringLiteral("stick")));
        remember_working_folder();
        const QString stick = QDir::currentPath();
        QVERIFY(QDir(folder.path()).rmdir(QStringLiteral("stick")));
        record(QStringLiteral("abc"), QStringLiteral("7"));
        press(anniu3);
        QVERIFY2(notice_text().startsWith(QStringLiteral("没有保存：这个文件夹已经不存在了（%1）").arg(stick)),
                 qPrintable(notice_text()));
        QVERIFY(window->isVisible());
        // Recreating the folder by its full path lets the next save land in it.
        QVERIFY(QDir().mkpath(stick));
        press(anniu3);
        QTRY_VERIFY_WITH_TIMEOUT(opened_window.isNull(), 2000);
        const auto saved = scores::read_score_file((stick + QStringLiteral("/zsm1.pkl")).toStdString());
        QVERIFY(saved.has_value());
        QCOMPARE(*saved->find(U"abc"), 7);
    }

    void chart_module_that_cannot_be_loaded()
    {
        const QString kept = chart_module;
        // Points the chart at a module that does not exist. It is restored right after the press,
        // so a failing check below cannot leave it changed.
        chart_module = QDir::current().absoluteFilePath(QStringLiteral("missing-chart.so"));
        press(anniu4);
        chart_module = kept;
        QVERIFY(notice_text().startsWith(QStringLiteral("成长图表打不开。")));
        QVERIFY(notice_text().contains(QStringLiteral("missing-chart.so")));
        QCOMPARE(focused_in(window), anniu4);
    }

    void stays_while_the_mouse_moves()
    {
        press(anniu2);
        QPointer<QWidget> notice = shown_notice();
        QVERIFY(notice);
        // None of these moves dismisses the notice, including one over the notice itself. The 100
        // ms wait lets the resulting events run.
        for (const QPoint at : {QPoint(10, 10), QPoint(300, 200), notice->mapTo(window, QPoint(5, 5))})
            QTest::mouseMove(window, at);
        QTest::qWait(100);
        QVERIFY(notice && notice->isVisible());
    }

    void goes_at_the_next_key_press()
    {
        press(anniu2);
        QPointer<QWidget> notice = shown_notice();
        QVERIFY(notice);
        QTest::keyClick(focused_in(window), Qt::Key_Shift);
        // The key hides the notice at once, but the widget is deleted only afterwards, so that
        // check waits.
        QVERIFY(!shown_notice());
        QTRY_VERIFY_WITH_TIMEOUT(notice.isNull(), 2000);
    }

    void goes_at_the_next_click_which_still_counts()
    {
        press(anniu2);
        QVERIFY(shown_notice());
        QTest::mouseClick(anniu1, Qt::LeftButton);
        QVERIFY(!shown_notice());
        // The click that dismisses the notice still reaches anniu1 and sets the star.
        QVERIFY(!star.value().isEmpty());
    }

    void a_new_notice_replaces_the_old()
    {
        press(anniu2);
        QPointer<QWidget> first = shown_notice();
        QVERIFY(QDir().mkdir(QStringLiteral("zsm1.pkl")));
        press(anniu3);
        // The second failure deletes the first notice.
        QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 2000);
        QVERIFY(notice_text().startsWith(QStringLiteral("没有保存：")));
        int tips = 0;
        for (const QWidget* w : QApplication::topLevelWidgets())
            tips += w->windowType() == Qt::ToolTip && w->isVisible();
        QCOMPARE(tips, 1);
    }

    void goes_by_itself_after_about_ten_seconds()
    {
        press(anniu2);
        QPointer<QWidget> notice = shown_notice();
        // The notice is still there after 8 seconds and gone by 13.
        QTest::qWait(8000);
        QVERIFY(notice && notice->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(notice.isNull(), 5000);
    }
};

QTEST_MAIN(NoticeTest)
#include "notice_test.moc"

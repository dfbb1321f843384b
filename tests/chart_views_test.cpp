// The chart window's views of the lesson history under the offscreen
// platform (and again on an X server of its own): "得分", "成长" and "明细"
// chosen on the toolbar, the history read only when it is first needed,
// the growth lines with their dates, names and hover read-out, the
// chooser of students, the details' filters, sums and their order, the
// note of damaged lines, and printing and saving each view.
#include "chart_facility.h"
#include "history_fixture.h"
#include "module_loader.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolTip>

#include <stdexcept>

using namespace classroom;
using history::AwardState;

namespace {

// Formats the date that lay the given number of days before today as month and day without leading
// zeros, such as "3月5日", matching the date texts and hover read-outs the growth view shows; zero
// gives today.
QString day_ago(int days)
{
    const QDate d = QDate::currentDate().addDays(-days);
    return QStringLiteral("%1月%2日").arg(d.month()).arg(d.day());
}

// Two students over three days. 张伟 starts at 10; what he was given and
// set aside or never saved stays out of his line.
HistoryBuilder two_students(HistoryBuilder builder = {})
{
    // Traced: 张伟 goes 10 + 5 = 15 on the first day, + 3 = 18 on the next (the 100 set aside adds
    // nothing), then − 2 = 16 today (the unsaved 50 adds nothing); 李娜 has 2, 2, then 2 + 9 = 11.
    return builder.starting(QStringLiteral("张伟"), 10, 2)
        .award(QStringLiteral("张伟"), 2, 9, 5)
        .award(QStringLiteral("李娜"), 2, 10, 2)
        .award(QStringLiteral("张伟"), 1, 9, 3)
        .award(QStringLiteral("张伟"), 1, 10, 100, AwardState::set_aside)
        .award(QStringLiteral("张伟"), 0, 0, -2)
        .award(QStringLiteral("李娜"), 0, 0, 9)
        .award(QStringLiteral("张伟"), 0, 0, 50, AwardState::unsaved);
}

// The same after 王芳's award of more than a year ago.
HistoryBuilder with_last_year()
{
    // 王芳's award is added to the builder before two_students adds the rest, so all three students
    // appear and 王芳's sum of 20 lies outside the periods 今天 and 本周.
    HistoryBuilder builder;
    builder.award(QStringLiteral("王芳"), 400, 9, 20);
    return two_students(builder);
}

// Looks the toolbar action up by its visible text and returns null when no action has that text.
QAction* tool(QWidget* chart, const QString& text)
{
    for (QAction* a : chart->findChild<QToolBar*>()->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Pressed with the mouse, as the teacher presses it.
void press(QWidget* chart, const QString& text)
{
    // Clicks the widget the toolbar made for the action rather than triggering the action, so the
    // same path as a real mouse press is taken.
    QWidget* button = chart->findChild<QToolBar*>()->widgetForAction(tool(chart, text));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Collects the display text of one column, top row first, for comparison with expected lists.
QStringList column_of(const QAbstractItemModel* model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

// Waits up to 60 seconds for the program and returns only what it wrote to standard output, read
// as UTF-8; standard error is not read.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Compares every pair once; QRectF::intersects needs an overlap of some area, so boxes that only
// share an edge do not count, and an empty or one-box list gives false.
bool overlap(const QList<QRectF>& boxes)
{
    for (qsizetype i = 0; i < boxes.size(); ++i)
        for (qsizetype j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].intersects(boxes[j]))
                return true;
    return false;
}

} // namespace

// Each test opens its own chart window through open or open_with, drives it with toolbar presses
// and widget lookups by object name, and reads results from dynamic properties and invokable
// methods of the views.
class ChartViewsTest : public QObject {
    Q_OBJECT

    QPointer<QWidget> chart;
    // Number of times the window asked for the history; reset by open_with and raised by the
    // reader it hands over.
    int calls = 0;
    // Holds the pictures and PDFs written by the printing test; removed with the test object.
    QTemporaryDir folder;

    // A chart window of three names whose history source counts its calls.
    bool open(const history::History& fixture)
    {
        // The fixture is captured by value, so every read returns the same history.
        return open_with([fixture] { return fixture; });
    }

    bool open_with(std::function<history::History()> read)
    {
        calls = 0;
        // The chart module is loaded and its facility cast from the instance; the window is built
        // through that interface, not by constructing a class directly.
        auto& facility = *qobject_cast<ChartFacility*>(&module_instance(Module::chart, ChartFacility_iid));
        // The score points give each name a text and a value; 王芳's 20 is what the printed 得分 view
        // is expected to contain.
        const QList<ChartPoint> points = {{QStringLiteral("张伟"), QStringLiteral("16"), 16},
                                          {QStringLiteral("李娜"), QStringLiteral("11"), 11},
                                          {QStringLiteral("王芳"), QStringLiteral("20"), 20}};
        // The last argument is the history reader; the window calls it itself, which lets calls
        // show when, and how often, reading happens.
        chart = facility.create_chart_window(points, {}, QGuiApplication::primaryScreen(), export_through_sheets,
                                             [this, read] {
                                                 ++calls;
                                                 return read();
                                             });
        // A fixed 1200 by 760 size keeps label placement and the picture-size checks the same on
        // every run.
        chart->setGeometry(QRect(QPoint(0, 0), QSize(1200, 760)));
        chart->show();
        // Fails the test rather than going on with a window the platform has not exposed yet.
        return QTest::qWaitForWindowExposed(chart, window_wait_ms);
    }

    QWidget* growth() const { return chart->findChild<QWidget*>(QStringLiteral("growth")); }
    QWidget* growth_plot() const { return chart->findChild<QWidget*>(QStringLiteral("growth_plot")); }
    QWidget* details() const { return chart->findChild<QWidget*>(QStringLiteral("details")); }
    QAbstractItemModel* awards() const
    {
        return details()->findChild<QTableView*>(QStringLiteral("awards"))->model();
    }
    QTableWidget* sums() const { return details()->findChild<QTableWidget*>(QStringLiteral("sums")); }

    QList<QPointF> line_points(int i) const
    {
        QList<QPointF> points;
        // Calls the growth view's invokable line_points by name; if that call fails, the list
        // stays empty and the comparison that follows fails.
        QMetaObject::invokeMethod(growth(), "line_points", Q_RETURN_ARG(QList<QPointF>, points), Q_ARG(int, i));
        return points;
    }

    QStringList sum_rows() const
    {
        QStringList rows;
        for (int r = 0; r < sums()->rowCount(); ++r)
            rows << sums()->item(r, 0)->text() + QLatin1Char(' ') + sums()->item(r, 1)->text();
        return rows;
    }

    void tick(const QString& name, Qt::CheckState state) const
    {
        // The chooser list holds the students and also the "全部学生" item, so the same lookup ticks
        // or clears either.
        auto* list = growth()->findChild<QListWidget*>(QStringLiteral("students"));
        // Takes the first exact match; setting the check state directly stands for the teacher's
        // tick.
        list->findItems(name, Qt::MatchExactly).constFirst()->setCheckState(state);
    }

private slots:
    // QTest runs this after each test function and each data row; the QPointer is null if the
    // window is already gone, and deleting null does nothing.
    void cleanup() { delete chart.data(); }

    // Opening reads nothing; the first choice of 成长 or 明细 reads the
    // history once for both; the zoom tools are off on the table only.
    void chooses_views_on_the_toolbar_data()
    {
        // Each row lists the toolbar presses in order, the view expected in shown_view, how many
        // reads that costs, and whether the zoom tools are enabled.
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("reads");
        QTest::addColumn<bool>("zoom");
        QTest::newRow("opened") << QStringList() << "plot" << 0 << true;
        QTest::newRow("得分") << QStringList{"得分"} << "plot" << 0 << true;
        QTest::newRow("成长") << QStringList{"成长"} << "growth" << 1 << true;
        QTest::newRow("明细") << QStringList{"明细"} << "details" << 1 << false;
        // Five presses across all three views still read once, since the history read for 成长 also
        // serves 明细.
        QTest::newRow("to and fro") << QStringList{"成长", "明细", "得分", "成长", "明细"} << "details" << 1 << false;
        QTest::newRow("back to 得分") << QStringList{"明细", "得分"} << "plot" << 1 << true;
    }

    void chooses_views_on_the_toolbar()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, shown);
        QFETCH(int, reads);
        QFETCH(bool, zoom);
        QVERIFY(open(two_students().build()));
        for (const QString& p : presses)
            press(chart, p);
        QCOMPARE(chart->property("shown_view").toString(), shown);
        QCOMPARE(calls, reads);
        // The zoom tools are checked by their visible text; each must exist, since a missing one
        // would be null here.
        for (const char* words : {"复原", "平移", "框选缩放", "放大", "缩小"})
            QCOMPARE(tool(chart, QString::fromUtf8(words))->isEnabled(), zoom);
        // Exactly one view tool is checked, the one whose view is shown.
        QVERIFY(tool(chart, QStringLiteral("得分"))->isChecked() == (shown == "plot"));
        QVERIFY(tool(chart, QStringLiteral("成长"))->isChecked() == (shown == "growth"));
        QVERIFY(tool(chart, QStringLiteral("明细"))->isChecked() == (shown == "details"));
    }

    // A line a student at each day's total; the set-aside and unsaved
    // awards count for nothing. The dates under the days, the names at
    // the lines' ends, level with them.
    void draws_a_line_a_student()
    {
        QVERIFY(open(two_students().build()));
        press(chart, QStringLiteral("成长"));
        // Only the two students with counted awards get lines; 王芳 is in the scores but not in this
        // history.
        QCOMPARE(growth()->property("line_names").toStringList(), QStringList({"张伟", "李娜"}));
        QCOMPARE(line_points(0), QList<QPointF>({{0, 15}, {1, 18}, {2, 16}}));
        QCOMPARE(line_points(1), QList<QPointF>({{0, 2}, {1, 2}, {2, 11}}));
        QCOMPARE(growth()->property("date_texts").toStringList(), QStringList({day_ago(2), day_ago(1), day_ago(0)}));
        QCOMPARE(growth()->property("label_texts").toStringList(), QStringList({"张伟", "李娜"}));
        // The name labels are drawn at 28 pixels when there is room for them.
        QCOMPARE(growth()->property("label_pixel_size").toInt(), 28);
        const auto boxes = growth()->property("label_boxes").value<QList<QRectF>>();
        const QRectF area = growth_plot()->property("plot_area").toRectF();
        for (int i = 0; i < 2; ++i) {
            QPointF end;
            // pixel_at maps a data point, day index and total, to pixels of the plot widget; the
            // label must sit within one pixel of the line's last point vertically.
            QMetaObject::invokeMethod(growth_plot(), "pixel_at", Q_RETURN_ARG(QPointF, end),
                                      Q_ARG(QPointF, line_points(i).constLast()));
            QVERIFY2(std::abs(boxes[i].center().y() - end.y()) < 1, qPrintable(QString::number(i)));
            // Each name label lies right of the plot area yet inside the plot widget.
            QVERIFY(boxes[i].left() > area.right());
            QVERIFY(boxes[i].right() <= growth_plot()->width());
        }
    }

    // A student first given points yesterday: the line begins at that day
    // and goes on through the days after, with or without points.
    void begins_a_line_where_its_student_first_appears()
    {
        HistoryBuilder builder;
        // 王芳 first appears one day ago with 4, and 张伟 has nothing that day, so his total simply
        // carries over from 15.
        builder.starting(QStringLiteral("张伟"), 10, 2)
            .award(QStringLiteral("张伟"), 2, 9, 5)
            .award(QStringLiteral("王芳"), 1, 11, 4)
            .award(QStringLiteral("张伟"), 0, 0, 1);
        QVERIFY(open(builder.build()));
        press(chart, QStringLiteral("成长"));
        QCOMPARE(growth()->property("line_names").toStringList(), QStringList({"张伟", "王芳"}));
        QCOMPARE(line_points(0), QList<QPointF>({{0, 15}, {1, 15}, {2, 16}}));
        // The line starts at day index 1, not 0, and keeps 4 today though 王芳 gets nothing then.
        QCOMPARE(line_points(1), QList<QPointF>({{1, 4}, {2, 4}}));
    }

    // Whom the chooser ticks is drawn, and "全部学生" ticks or clears all.
    void draws_the_students_chosen_data()
    {
        // Names are cleared first, then ticked, in the order listed; the lines expected are what
        // remains drawn.
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("all") << QStringList() << QStringList() << QStringList({"张伟", "李娜"});
        QTest::newRow("one") << QStringList({"张伟"}) << QStringList() << QStringList({"李娜"});
        // Clearing "全部学生" clears every student, leaving no lines.
        QTest::newRow("none") << QStringList({"全部学生"}) << QStringList() << QStringList();
        // After everyone is cleared, ticking one student draws only that student.
        QTest::newRow("none, then one") << QStringList({"全部学生"}) << QStringList({"张伟"}) << QStringList({"张伟"});
        QTest::newRow("one, then all") << QStringList({"李娜"}) << QStringList({"全部学生"})
                                       << QStringList({"张伟", "李娜"});
    }

    void draws_the_students_chosen()
    {
        QFETCH(QStringList, cleared);
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, lines);
        QVERIFY(open(two_students().build()));
        press(chart, QStringLiteral("成长"));
        for (const QString& name : cleared)
            tick(name, Qt::Unchecked);
        for (const QString& name : ticked)
            tick(name, Qt::Checked);
        // The names at the lines' ends follow the same choice as the lines.
        QCOMPARE(growth()->property("line_names").toStringList(), lines);
        QCOMPARE(growth()->property("label_texts").toStringList(), lines);
    }

    // 42 names over 200 days: no name over another, none past the
    // window's edge, and the dates apart from each other.
    void keeps_names_and_dates_apart_data()
    {
        // Sizes from a small class over three days up to 42 students over 200 days.
        QTest::addColumn<int>("students");
        QTest::addColumn<int>("days");
        QTest::newRow("2 x 3") << 2 << 3;
        QTest::newRow("12 x 30") << 12 << 30;
        QTest::newRow("42 x 200") << 42 << 200;
    }

    void keeps_names_and_dates_apart()
    {
        QFETCH(int, students);
        QFETCH(int, days);
        HistoryBuilder builder;
        // Adds the oldest day first; each student gets (s × 7 + d) mod 5 points, from 0 to 4, such
        // as student 1 on day 2: 9 mod 5 = 4.
        for (int d = days - 1; d >= 0; --d)
            for (int s = 0; s < students; ++s)
                builder.award(QStringLiteral("学生%1").arg(s), d, 9, (s * 7 + d) % 5);
        QVERIFY(open(builder.build()));
        press(chart, QStringLiteral("成长"));
        const auto names = growth()->property("label_boxes").value<QList<QRectF>>();
        const auto dates = growth()->property("date_boxes").value<QList<QRectF>>();
        QVERIFY(!names.isEmpty());
        // At least three dates, or one for each day when there are fewer, must still be shown
        // however many days there are.
        QVERIFY(dates.size() >= std::min(days, 3));
        QVERIFY(!overlap(names));
        QVERIFY(!overlap(dates));
        // The plot widget's own rectangle, in its own coordinates, which the label and date boxes
        // are given in.
        const QRectF room = QRectF(growth_plot()->rect());
        for (const QRectF& box : names + dates)
            QVERIFY2(room.contains(box), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        // The names may not shrink below 20 pixels to fit.
        QVERIFY(growth()->property("label_pixel_size").toInt() >= 20);
    }

    // Hovering a day of a line reads its name, date, total and the day's points.
    void reads_a_day_on_hover_data()
    {
        // Each row picks a line, a day index on it, and the tooltip text expected there.
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("text");
        // On 张伟's first day the total is 10 + 5 = 15 and the day's points are +5.
        QTest::newRow("张伟, first day") << 0 << 0 << QStringLiteral("张伟 %1：总分 15，当天 +5").arg(day_ago(2));
        QTest::newRow("张伟, today") << 0 << 2 << QStringLiteral("张伟 %1：总分 16，当天 -2").arg(day_ago(0));
        // A day without awards still reads, with 当天 0 and the total carried over.
        QTest::newRow("李娜, nothing that day") << 1 << 1 << QStringLiteral("李娜 %1：总分 2，当天 0").arg(day_ago(1));
    }

    void reads_a_day_on_hover()
    {
        QFETCH(int, line);
        QFETCH(int, day);
        QFETCH(QString, text);
        QVERIFY(open(two_students().build()));
        press(chart, QStringLiteral("成长"));
        QPointF at;
        // The mouse is moved to the exact pixel of that day's point, mapped from the plot widget
        // into the window.
        QMetaObject::invokeMethod(growth_plot(), "pixel_at", Q_RETURN_ARG(QPointF, at),
                                  Q_ARG(QPointF, line_points(line)[day]));
        QTest::mouseMove(chart->windowHandle(), growth_plot()->mapTo(chart, at.toPoint()));
        // The tooltip appears after the move, so it is polled up to window_wait_ms; its text is
        // wrapped in a paragraph that keeps white space.
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), "<p style='white-space:pre'>" + text + "</p>", window_wait_ms);
    }

    // The awards of the period and student chosen, newest first, those
    // not in the scores marked; the sums of everyone, counted awards only.
    void filters_the_details_data()
    {
        QTest::addColumn<QString>("student");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("points");
        QTest::addColumn<QStringList>("remarks");
        QTest::addColumn<QStringList>("sums");
        // Today's rows, newest first, come in the reverse of the order two_students adds them;
        // only the unsaved +50 carries a remark.
        QTest::newRow("all today") << "全部学生" << "今天" << QStringList({"张伟", "李娜", "张伟"})
                                   << QStringList({"+50", "+9", "-2"}) << QStringList({"（未保存）", "", ""})
                                   << QStringList({"李娜 9", "张伟 -2"});
        // Choosing a student filters the award rows but not the sums, which stay those of everyone
        // for the period.
        QTest::newRow("one today") << "李娜" << "今天" << QStringList({"李娜"}) << QStringList({"+9"})
                                   << QStringList({""}) << QStringList({"李娜 9", "张伟 -2"});
        // Over all periods 张伟's sum is 5 + 3 − 2 = 6: the set-aside 100 and unsaved 50 are listed
        // and marked but not counted, nor is his starting 10.
        QTest::newRow("one in all") << "张伟" << "全部" << QStringList({"张伟", "张伟", "张伟", "张伟", "张伟"})
                                    << QStringList({"+50", "-2", "+100", "+3", "+5"})
                                    << QStringList({"（未保存）", "", "（不要了）", "", ""})
                                    << QStringList({"王芳 20", "李娜 11", "张伟 6"});
        // The expected lists here are left empty; the row count is checked against the weekday
        // instead.
        QTest::newRow("all this week") << "全部学生" << "本周" << QStringList() << QStringList() << QStringList()
                                       << QStringList();
    }

    void filters_the_details()
    {
        QFETCH(QString, student);
        QFETCH(QString, period);
        QFETCH(QStringList, names);
        QFETCH(QStringList, points);
        QFETCH(QStringList, remarks);
        QFETCH(QStringList, sums);
        QVERIFY(open(with_last_year().build()));
        press(chart, QStringLiteral("明细"));
        details()->findChild<QComboBox*>(QStringLiteral("student"))->setCurrentText(student);
        details()->findChild<QComboBox*>(QStringLiteral("period"))->setCurrentText(period);
        if (period == QStringLiteral("本周")) {
            // This week holds today's awards, and the days before as far
            // back as Monday: checked against the days themselves.
            const int weekday = QDate::currentDate().dayOfWeek();
            // Monday shows only today's 3 rows; from Tuesday the 2 of yesterday (+3 and the
            // set-aside +100) join them, and from Wednesday the 2 of two days ago as well.
            QCOMPARE(awards()->rowCount(), 3 + (weekday >= 2 ? 2 : 0) + (weekday >= 3 ? 2 : 0));
            return;
        }
        // Column 2 holds the name, 3 the signed points and 5 the remark.
        QCOMPARE(column_of(awards(), 2), names);
        QCOMPARE(column_of(awards(), 3), points);
        QCOMPARE(column_of(awards(), 5), remarks);
        // A marked row, one with a remark, has a foreground colour set in column 0; an unmarked
        // row has none.
        for (int row = 0; row < awards()->rowCount(); ++row)
            QCOMPARE(awards()->index(row, 0).data(Qt::ForegroundRole).isValid(), !remarks[row].isEmpty());
        QCOMPARE(sum_rows(), sums);
    }

    // Highest first at first; a click on a header sorts by it, again the
    // other way. By value: 20 above 11 above 6, never as texts.
    void sorts_the_sums_at_a_click_data()
    {
        // Each entry is a header section to click, in order; section 1 is the sums column.
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("sums");
        QTest::newRow("at first") << QList<int>() << QStringList({"王芳 20", "李娜 11", "张伟 6"});
        // One click on 合计 sorts lowest first, 6, 11, 20; as texts, "11" would sort before "20" and
        // "6".
        QTest::newRow("合计 once") << QList<int>({1}) << QStringList({"张伟 6", "李娜 11", "王芳 20"});
        QTest::newRow("合计 twice") << QList<int>({1, 1}) << QStringList({"王芳 20", "李娜 11", "张伟 6"});
    }

    void sorts_the_sums_at_a_click()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, sums);
        QVERIFY(open(with_last_year().build()));
        press(chart, QStringLiteral("明细"));
        QHeaderView* header = this->sums()->horizontalHeader();
        for (int section : clicks) {
            // Clicks the middle of the section, measured in the header's viewport.
            const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                            header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(sum_rows(), sums);
    }

    // The lines the reader skipped, a few of them named, then how many.
    void notes_damaged_lines_data()
    {
        QTest::addColumn<int>("damaged");
        QTest::addColumn<QString>("note");
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("two") << 2
                             << QStringLiteral("“课1.txt” 第 1 行已损坏，已跳过；“课1.txt” 第 2 行已损坏，已跳过");
        QTest::newRow("five") << 5
                              << QStringLiteral("“课1.txt” 第 1 行已损坏，已跳过；“课1.txt” 第 2 行已损坏，已跳过；"
                                                "“课1.txt” 第 3 行已损坏，已跳过；等 5 处");
    }

    void notes_damaged_lines()
    {
        QFETCH(int, damaged);
        QFETCH(QString, note);
        HistoryBuilder builder = two_students();
        for (int i = 1; i <= damaged; ++i)
            builder.damaged(QStringLiteral("/somewhere/历史记录/课1.txt"), std::uint64_t(i));
        QVERIFY(open(builder.build()));
        press(chart, QStringLiteral("明细"));
        auto* label = details()->findChild<QLabel*>(QStringLiteral("damaged_note"));
        QCOMPARE(label->text(), note);
        // With no damaged lines, the note is empty and hidden.
        QCOMPARE(label->isVisible(), !note.isEmpty());
    }

    // No history yet, or none that can be read: a calm line in each view.
    void says_when_there_is_nothing_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("words");
        const QString none = QStringLiteral("还没有加分记录。每次按“记录”加分后，这里就能看到。");
        // The reader's exception message follows the fixed words after the colon.
        const QString failed = QStringLiteral("历史记录读不出来：Permission denied");
        QTest::newRow("成长, empty") << false << "成长" << none;
        QTest::newRow("明细, empty") << false << "明细" << none;
        QTest::newRow("成长, unreadable") << true << "成长" << failed;
        QTest::newRow("明细, unreadable") << true << "明细" << failed;
    }

    void says_when_there_is_nothing()
    {
        QFETCH(bool, fails);
        QFETCH(QString, view);
        QFETCH(QString, words);
        // The reader either throws or returns an empty history, the two cases that show the calm
        // note instead of a view.
        QVERIFY(open_with([fails]() -> history::History {
            if (fails)
                throw std::runtime_error("Permission denied");
            return {};
        }));
        press(chart, view);
        // Each view has its own calm_note label.
        QWidget* page = view == QStringLiteral("成长") ? growth() : details();
        QLabel* note = page->findChild<QLabel*>(QStringLiteral("calm_note"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), words);
    }

    // Each view saved as a picture of its own and printed on a page of
    // its own, with what only that view shows: the plots drawn as lines
    // and text, the table as the picture of it the widget renders.
    void prints_and_saves_each_view_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<int>("pictures");
        // The 得分 PDF must hold a name from the scores, the 成长 PDF a date, and only the 明细 PDF an
        // embedded picture, of the table.
        QTest::newRow("得分") << "得分" << "王芳" << 0;
        QTest::newRow("成长") << "成长" << day_ago(1) << 0;
        QTest::newRow("明细") << "明细" << QString() << 1;
    }

    void prints_and_saves_each_view()
    {
        QFETCH(QString, view);
        QFETCH(QString, printed);
        QFETCH(int, pictures);
        QVERIFY(open(two_students().build()));
        press(chart, view);
        // Each view gets a PNG named after it in the temporary folder.
        const QString png = folder.filePath(view + ".png");
        bool saved = false;
        QMetaObject::invokeMethod(chart, "save_picture_to", Q_RETURN_ARG(bool, saved), Q_ARG(QString, png));
        QVERIFY(saved);
        const QImage picture(png);
        // A saved picture must be larger than 400 by 300 pixels.
        QVERIFY(picture.width() > 400 && picture.height() > 300);
        QImage others[2];
        int other = 0;
        // The other two views are saved in turn to the same file; each is loaded before the next
        // save overwrites it.
        for (const char* each : {"得分", "成长", "明细"})
            if (QString::fromUtf8(each) != view) {
                press(chart, QString::fromUtf8(each));
                const QString path = folder.filePath(QStringLiteral("other.png"));
                QMetaObject::invokeMethod(chart, "save_picture_to", Q_RETURN_ARG(bool, saved), Q_ARG(QString, path));
                others[other++] = QImage(path);
            }
        // The view's own picture must differ in pixels from both other views.
        QVERIFY(picture != others[0] && picture != others[1]);

        // Goes back to the view under test, since the loop left another view shown.
        press(chart, view);
        const QString pdf = folder.filePath(view + ".pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // prepare_printer is called before print_to, as a print dialog would leave the printer set
        // up.
        QMetaObject::invokeMethod(chart, "prepare_printer", Q_ARG(QPrinter*, &printer));
        bool done = false;
        QMetaObject::invokeMethod(chart, "print_to", Q_RETURN_ARG(bool, done), Q_ARG(QPrinter*, &printer));
        QVERIFY(done);
#ifdef _WIN32
        // Printing itself is still checked on Windows; only reading the PDF back is skipped.
        QSKIP("the PDF is read back by pdftotext and pdfimages, Linux programs that wine does not start");
#endif
        const QString text = run("pdftotext", {"-enc", "UTF-8", pdf, "-"});
        QVERIFY2(text.contains(printed), qPrintable(text));
        // Every printed page must carry a print date line.
        QVERIFY2(text.contains(QStringLiteral("打印日期：")), qPrintable(text));
        // pdfimages -list prints two header lines before one line for each image, so the rest
        // counts the images.
        const QStringList images = run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
        QCOMPARE(images.size(), pictures);
        // A picture of the screen's sharpness, not of the printer's 1200 dpi.
        for (const QString& image : images)
            QVERIFY2(image.simplified().split(' ').value(3).toInt() <= 3 * chart->width(), qPrintable(image));
    }
};

int main(int argc, char** argv)
{
    // Keeps an X server platform if one was asked for, and otherwise runs offscreen so no display
    // is needed.
    if (qgetenv("QT_QPA_PLATFORM") != "xcb")
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QApplication is needed for the widgets, and must exist before the test object is made.
    QApplication app(argc, argv);
    ChartViewsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "chart_views_test.moc"

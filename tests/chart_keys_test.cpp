// The chart window from the keyboard alone, under the offscreen platform:
// Tab goes from the chart through every button of the toolbar in order,
// Space presses the one that has the focus, and the keys zoom the chart.
#include "chart_facility.h"
#include "module_loader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

using namespace classroom;

namespace {

double shown_height(QWidget* plot)
{
    return plot->property("shown_high").toDouble() - plot->property("shown_low").toDouble();
}

QString focus_text()
{
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    return button ? button->text() : QApplication::focusWidget()->objectName();
}

} // namespace

class ChartKeysTest : public QObject {
    Q_OBJECT

    QPointer<QWidget> chart;
    QWidget* plot = nullptr;

private slots:
    void init()
    {
        auto& facility = *qobject_cast<ChartFacility*>(&module_instance(Module::chart, ChartFacility_iid));
        QList<ChartPoint> points;
        for (int i = 0; i < 12; ++i)
            points.append({QStringLiteral("生%1").arg(i), QString::number(i * 7 % 10), double(i * 7 % 10)});
        chart = facility.create_chart_window(points, {}, QGuiApplication::primaryScreen(), export_through_sheets, {});
        // As wide as on a 1024x768 projector: narrower, the toolbar folds
        // its last buttons into its menu, where Tab does not go.
        chart->resize(921, 691);
        chart->show();
        chart->activateWindow();
        // Each wait ends at its event; the minute is a bound for a busy
        // machine.
        QVERIFY(QTest::qWaitForWindowActive(chart, 60000));
        plot = chart->findChild<QWidget*>(QStringLiteral("plot"));
        QVERIFY(plot);
        plot->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), plot, 60000);
    }

    void cleanup() { delete chart.data(); }

    void tab_reaches_every_button_in_order()
    {
        QStringList reached;
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << focus_text();
        }
        QCOMPARE(reached, QStringList({"得分", "成长", "明细", "复原", "平移", "框选缩放", "放大", "缩小", "保存图片…",
                                       "导出表格…", "全屏", "打印…"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), plot);
    }

    // + on the chart zooms in, 放大 reached by Tab and pressed with Space
    // zooms further, 复原 brings back the whole chart, - zooms out.
    void keys_zoom_and_the_buttons_answer_space()
    {
        const double whole = shown_height(plot);
        QTest::keyClick(plot, Qt::Key_Plus);
        QCOMPARE(shown_height(plot), whole / 2);
        const auto press_tool = [](int tabs) {
            for (int i = 0; i < tabs; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        };
        press_tool(7);
        QCOMPARE(focus_text(), QStringLiteral("放大"));
        QCOMPARE(shown_height(plot), whole / 4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        press_tool(0);
        QCOMPARE(shown_height(plot), whole / 4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        press_tool(0);
        QCOMPARE(focus_text(), QStringLiteral("复原"));
        QCOMPARE(shown_height(plot), whole);
        QTest::keyClick(plot, Qt::Key_Minus);
        QCOMPARE(shown_height(plot), whole * 2);
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ChartKeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "chart_keys_test.moc"

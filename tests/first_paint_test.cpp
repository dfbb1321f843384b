// What start-up does once its window stands on the screen runs once, after
// the window's first paint, and also where no paint ever comes.
#include "first_paint.h"
#include "window_fixture.h"

#include <QTest>
#include <QWidget>

namespace {

// A window that counts its paints.
class Counted : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

class FirstPaintTest : public QObject {
    Q_OBJECT

private slots:
    void runs_once_after_the_first_paint()
    {
        Counted widget;
        int paints_before = -1;
        int runs = 0;
        classroom::after_first_paint(&widget, [&] {
            paints_before = widget.paints;
            ++runs;
        });
        QCOMPARE(runs, 0);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget, window_wait_ms));
        QTRY_COMPARE_WITH_TIMEOUT(runs, 1, window_wait_ms);
        QVERIFY(paints_before > 0);
        widget.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }

    void runs_where_no_paint_comes()
    {
        QWidget never_shown;
        int runs = 0;
        classroom::after_first_paint(&never_shown, [&] { ++runs; });
        QTRY_COMPARE_WITH_TIMEOUT(runs, 1, window_wait_ms);
    }
};

QTEST_MAIN(FirstPaintTest)
#include "first_paint_test.moc"

// The chart's plot widget on its own under the offscreen platform: what it
// paints (the points at their values, the line between them, nothing
// outside the plot, the marks of the range shown) and how the wheel, the
// keys, dragging, the box and the mouse over a point change it.
#include "plot_layer.h"
#include "plot_widget.h"
#include "value_ticks.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace classroom;

namespace {

const QColor line{0x20, 0x9f, 0xdf};
const QColor other{0xd0, 0x30, 0x30};

// Writes a name in a box under each point, as the chart's names layer does.
class BoxLayer : public PlotLayer {
public:
    explicit BoxLayer(qsizetype count) : count_(count) {}
    double room_below(const PlotFrame&) override { return 30; }
    void lay_out(const PlotFrame& frame) override
    {
        boxes_.clear();
        for (qsizetype i = 0; i < count_; ++i)
            boxes_ << QRectF(frame.x_at(double(i)) - 8, frame.area().bottom() + 6, 16, 20);
    }
    void paint(QPainter& painter) const override
    {
        for (const QRectF& box : boxes_)
            painter.fillRect(box, Qt::black);
    }
    QList<QRectF> boxes_;

private:
    qsizetype count_;
};

bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

// Whether a pixel of `colour` lies within `reach` of `at`.
bool painted_near(const QImage& image, const QPointF& at, const QColor& colour, int reach = 2)
{
    const QPoint c = at.toPoint();
    for (int y = c.y() - reach; y <= c.y() + reach; ++y)
        for (int x = c.x() - reach; x <= c.x() + reach; ++x)
            if (image.rect().contains(x, y) && near(image.pixelColor(x, y), colour))
                return true;
    return false;
}

qsizetype count_of(const QImage& image, const QColor& colour)
{
    qsizetype count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixelColor(x, y), colour);
    return count;
}

QImage picture_of(const PlotWidget& plot)
{
    QImage image(plot.size(), QImage::Format_ARGB32);
    QPainter painter(&image);
    plot.paint_on(painter);
    return image;
}

QList<QPointF> line_of(const QList<double>& values)
{
    QList<QPointF> points;
    for (qsizetype i = 0; i < values.size(); ++i)
        points << QPointF(double(i), values[i]);
    return points;
}

DataRange home_of(const QList<QPointF>& points)
{
    DataRange range{-0.5, double(points.size()) - 0.5, points[0].y(), points[0].y()};
    for (const QPointF& p : points) {
        range.low = std::min(range.low, p.y());
        range.high = std::max(range.high, p.y());
    }
    const double pad = (range.high - range.low) * 0.1;
    range.low -= pad;
    range.high += pad;
    return widened(range);
}

// A plot of `values` at 600x400, shown on its own.
struct Shown {
    PlotWidget plot{whole_ticks, QFont()};
    BoxLayer boxes;
    explicit Shown(const QList<double>& values) : boxes(values.size())
    {
        const QList<QPointF> points = line_of(values);
        plot.set_series({{points, line}});
        plot.set_home(home_of(points));
        plot.add_layer(&boxes);
        plot.resize(600, 400);
        plot.show();
    }
};

// Where a value belongs in `area` showing `range`, worked out here.
QPointF expected_pixel(const QRectF& area, const DataRange& range, const QPointF& p)
{
    return {area.left() + (p.x() - range.left) / (range.right - range.left) * area.width(),
            area.bottom() - (p.y() - range.low) / (range.high - range.low) * area.height()};
}

DataRange shown_of(const PlotWidget& plot) { return plot.frame().shown(); }

void send_wheel(QWidget* widget, const QPointF& at, int delta)
{
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class PlotTest : public QObject {
    Q_OBJECT

private slots:
    void paints_the_line_through_the_points_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<int>("zoom"); // times zoomed in before painting
        const QList<double> few = {3, -2, 7, 0, 5};
        QTest::newRow("few") << few << 0;
        QTest::newRow("few, zoomed in") << few << 1;
        QTest::newRow("one") << QList<double>{4} << 0;
        QTest::newRow("flat") << QList<double>{2, 2, 2, 2} << 0;
        QTest::newRow("huge") << QList<double>{1e300, -1e300, 5, 1e300} << 0;
        QList<double> many;
        for (int i = 0; i < 3000; ++i)
            many << double(i * 37 % 101 - 50);
        QTest::newRow("many") << many << 0;
        QTest::newRow("many, zoomed in") << many << 3;
    }

    // Every shown point has the line's colour at its pixel, and so has the
    // middle of each segment between two points; no pixel of the line's
    // colour lies outside the plot; the names' boxes are painted where the
    // layer put them.
    void paints_the_line_through_the_points()
    {
        QFETCH(QList<double>, values);
        QFETCH(int, zoom);
        Shown shown(values);
        const DataRange home = home_of(line_of(values));
        for (int i = 0; i < zoom; ++i)
            shown.plot.zoom_in();
        const PlotFrame frame = shown.plot.frame();
        const double share = std::pow(0.5, zoom + 1);
        const DataRange expected = {home.left + home.width() * (0.5 - share), home.left + home.width() * (0.5 + share),
                                    home.low + home.height() * (0.5 - share), home.low + home.height() * (0.5 + share)};
        const QImage image = picture_of(shown.plot);
        const QList<QPointF> points = line_of(values);
        const qsizetype step = points.size() > 100 && zoom == 0 ? points.size() / 40 : 1;
        int seen = 0;
        for (qsizetype i = 0; i < points.size(); i += step) {
            const QPointF at = expected_pixel(frame.area(), expected, points[i]);
            if (!frame.area().contains(at))
                continue;
            ++seen;
            QVERIFY2(painted_near(image, at, line), qPrintable(QStringLiteral("point %1").arg(i)));
            const QPointF next = i + 1 < points.size() ? expected_pixel(frame.area(), expected, points[i + 1]) : at;
            if (step == 1 && frame.area().contains(next))
                QVERIFY2(painted_near(image, (at + next) / 2, line), qPrintable(QStringLiteral("segment %1").arg(i)));
        }
        QVERIFY(seen > 0);
        const QRect inside = frame.area().toAlignedRect().adjusted(-1, -1, 1, 1);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!inside.contains(x, y) && near(image.pixelColor(x, y), line))
                    QFAIL(qPrintable(QStringLiteral("the line's colour at %1,%2, outside the plot").arg(x).arg(y)));
        for (const QRectF& box : shown.boxes.boxes_)
            QVERIFY(near(image.pixelColor(box.center().toPoint()), Qt::black));
    }

    // The range opens on the home one; the marks stand inside it, each at
    // its value, with its grid line painted there.
    void marks_the_range_shown()
    {
        Shown shown({10, 250, -40, 90});
        const PlotFrame frame = shown.plot.frame();
        QCOMPARE(frame.shown(), home_of(line_of({10, 250, -40, 90})));
        const QList<double> marks = shown.plot.tick_values();
        QVERIFY(marks.size() >= 3);
        const QImage image = picture_of(shown.plot);
        for (double m : marks) {
            QVERIFY(m >= frame.shown().low && m <= frame.shown().high);
            const QPointF at(frame.area().left() + 3, frame.y_at(m));
            QVERIFY2(painted_near(image, at, QColor(0xdd, 0xdd, 0xdd), 0), qPrintable(QString::number(m)));
        }
    }

    void zooms_and_pans_data()
    {
        QTest::addColumn<QString>("how");
        // The range expected after, in shares of the home range's width and
        // height: left, right, low, high.
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("+") << QStringLiteral("+") << QList<double>{0.25, 0.75, 0.25, 0.75};
        QTest::newRow("-") << QStringLiteral("-") << QList<double>{-0.5, 1.5, -0.5, 1.5};
        QTest::newRow("+ then 0") << QStringLiteral("+0") << QList<double>{0, 1, 0, 1};
        QTest::newRow("right") << QStringLiteral("right") << QList<double>{0.1, 1.1, 0, 1};
        QTest::newRow("up") << QStringLiteral("up") << QList<double>{0, 1, 0.1, 1.1};
        QTest::newRow("wheel") << QStringLiteral("wheel") << QList<double>{0.1, 0.9, 0, 1};
        QTest::newRow("drag") << QStringLiteral("drag") << QList<double>{-0.2, 0.8, 0.25, 1.25};
        QTest::newRow("box") << QStringLiteral("box") << QList<double>{0.25, 0.5, 0.5, 0.75};
        QTest::newRow("box, then reset") << QStringLiteral("box0") << QList<double>{0, 1, 0, 1};
    }

    // Keys, the wheel, dragging and the box, as the mouse and keyboard send
    // them.
    void zooms_and_pans()
    {
        QFETCH(QString, how);
        QFETCH(QList<double>, expected);
        Shown shown({3, -2, 7, 0, 5, 8, 1, 4, 6, 2});
        QVERIFY(QTest::qWaitForWindowExposed(&shown.plot));
        PlotWidget& plot = shown.plot;
        const DataRange home = shown_of(plot);
        const QRectF area = plot.frame().area();
        const auto at = [&](double x, double y) {
            return QPointF(area.left() + x * area.width(), area.bottom() - y * area.height()).toPoint();
        };
        QSignalSpy changes(&plot, &PlotWidget::view_changed);
        if (how.startsWith('+'))
            QTest::keyClick(&plot, Qt::Key_Plus);
        if (how == QStringLiteral("-"))
            QTest::keyClick(&plot, Qt::Key_Minus);
        if (how == QStringLiteral("right"))
            QTest::keyClick(&plot, Qt::Key_Right);
        if (how == QStringLiteral("up"))
            QTest::keyClick(&plot, Qt::Key_Up);
        if (how == QStringLiteral("wheel"))
            send_wheel(&plot, at(0.5, 0.3), 120);
        if (how == QStringLiteral("drag")) {
            QTest::mousePress(&plot, Qt::LeftButton, {}, at(0.5, 0.5));
            QTest::mouseMove(&plot, at(0.6, 0.4));
            QTest::mouseMove(&plot, at(0.7, 0.25));
            QTest::mouseRelease(&plot, Qt::LeftButton, {}, at(0.7, 0.25));
        }
        if (how.startsWith(QStringLiteral("box"))) {
            plot.set_mode(PlotWidget::Mode::zoom_box);
            QTest::mousePress(&plot, Qt::LeftButton, {}, at(0.25, 0.75));
            QTest::mouseMove(&plot, at(0.4, 0.6));
            QTest::mouseRelease(&plot, Qt::LeftButton, {}, at(0.5, 0.5));
        }
        if (how.endsWith('0'))
            QTest::keyClick(&plot, Qt::Key_0);
        QVERIFY(!changes.isEmpty());
        const DataRange now = shown_of(plot);
        const QList<double> found = {(now.left - home.left) / home.width(), (now.right - home.left) / home.width(),
                                     (now.low - home.low) / home.height(), (now.high - home.low) / home.height()};
        // A wheel step of 1.25 keeps the point under the cursor in place.
        QList<double> wanted = expected;
        if (how == QStringLiteral("wheel"))
            wanted = {0.5 - 0.5 / 1.25, 0.5 + 0.5 / 1.25, 0, 1};
        for (qsizetype i = 0; i < 4; ++i)
            QVERIFY2(std::abs(found[i] - wanted[i]) < 0.01,
                     qPrintable(QStringLiteral("%1: %2 for %3").arg(i).arg(found[i]).arg(wanted[i])));
    }

    // The mouse over a point tells which it is, and lights its line where
    // there are several; away from every point it tells none.
    void tells_the_point_under_the_mouse()
    {
        PlotWidget plot(whole_ticks, QFont());
        plot.set_series({{line_of({1, 5, 2}), line}, {line_of({4, 0, 3}), other}});
        plot.set_home({-0.5, 2.5, -1, 6});
        plot.resize(600, 400);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        QSignalSpy spy(&plot, &PlotWidget::hovered);
        const auto move_to = [&](const QPointF& p) { QTest::mouseMove(plot.windowHandle(), plot.frame().at(p).toPoint()); };
        move_to(QPointF(1, 0));
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.last(), (QList<QVariant>{1, qsizetype(1)}));
        QCOMPARE(plot.highlighted(), 1);
        const qsizetype lit = count_of(picture_of(plot), other);
        move_to(QPointF(2, 2));
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(spy.last(), (QList<QVariant>{0, qsizetype(2)}));
        move_to(QPointF(0.5, 5.5));
        QTRY_COMPARE(spy.size(), 3);
        QCOMPARE(spy.last(), (QList<QVariant>{-1, qsizetype(-1)}));
        QCOMPARE(plot.highlighted(), -1);
        // Lit, the line is drawn twice as wide.
        const qsizetype unlit = count_of(picture_of(plot), other);
        QVERIFY2(lit > unlit * 3 / 2, qPrintable(QStringLiteral("%1 pixels lit, %2 not").arg(lit).arg(unlit)));
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PlotTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "plot_test.moc"

#include "program.h"

#include "action.h"
#include "chart_loader.h"
#include "console.h"
#include "listing.h"
#include "name_text.h"

#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace classroom {

namespace {

// Scores beyond this are drawn at it, so that the value axis stays finite;
// the hover text still gives the exact score.
constexpr double drawn_bound = 1e300;

double drawn_value(const mpz_class& score)
{
    if (mpz_sizeinbase(score.get_mpz_t(), 2) > 1000)
        return score < 0 ? -drawn_bound : drawn_bound;
    return std::clamp(score.get_d(), -drawn_bound, drawn_bound);
}

// A copy of the table at the press: later records do not change the chart.
QList<ChartPoint> chart_points()
{
    QList<ChartPoint> points;
    points.reserve(qsizetype(chengji.size()));
    for (const auto& e : chengji)
        points.append({to_qstring(e.name), QString::fromStdString(scores::decimal_form(e.score)),
                       drawn_value(e.score)});
    return points;
}

// Shows the chart and waits, with the event loop running, until it is
// closed or the main window is gone. The chart's own signal ends the wait;
// a chart already closed or deleted before the wait begins does not start it.
void show_and_wait(QWidget* created)
{
    const QPointer<QWidget> chart = created;
    QEventLoop wait;
    QObject::connect(chart, SIGNAL(closed()), &wait, SLOT(quit()));
    QObject::connect(chart, &QObject::destroyed, &wait, &QEventLoop::quit);
    QObject::connect(window, &QObject::destroyed, &wait, &QEventLoop::quit);
    chart->show();
    if (chart && chart->isVisible())
        wait.exec();
}

} // namespace

void zongcj()
{
    run_action("zongcj", anniu4, [] {
        write_listing(scores::chart_listing(chengji));
        ChartFacility& facility = chart_facility();
        show_and_wait(facility.create_chart_window(chart_points(), window->screen()));
    });
}

} // namespace classroom

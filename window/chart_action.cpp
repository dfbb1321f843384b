#include "program.h"

#include "action.h"
#include "module_loader.h"
#include "chart_points.h"
#include "console.h"
#include "lesson_history.h"
#include "listing.h"

#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace classroom {

namespace {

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
        show_and_wait(facility.create_chart_window(chart_points(), table_heading(), window->screen(),
                                                   export_through_sheets, read_lesson_history));
    });
}

} // namespace classroom

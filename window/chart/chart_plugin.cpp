#include "chart_plugin.h"

#include "chart_window.h"

namespace classroom {

QWidget* ChartPlugin::create_chart_window(const QList<ChartPoint>& points, const TableHeading& heading,
                                          QScreen* screen)
{
    return new ChartWindow(points, heading, screen);
}

} // namespace classroom

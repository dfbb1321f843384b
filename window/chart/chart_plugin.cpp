/*
 * Hands the plugin's caller a new ChartWindow built from the given points, heading, screen and
 * callbacks; it is made with no parent.
 */
#include "chart_plugin.h"

#include "chart_window.h"

namespace classroom {

QWidget* ChartPlugin::create_chart_window(const QList<ChartPoint>& points, const TableHeading& heading,
                                          QScreen* screen, TableExport export_table, HistorySource history)
{
    return new ChartWindow(points, heading, screen, std::move(export_table), std::move(history));
}

} // namespace classroom

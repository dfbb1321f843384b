#include "chart_plugin.h"

#include "chart_window.h"
#include "export_words.h"
#include "table_export.h"

#include <QDate>

#include <exception>

namespace classroom {

QWidget* ChartPlugin::create_chart_window(const QList<ChartPoint>& points, const TableHeading& heading,
                                          QScreen* screen)
{
    return new ChartWindow(points, heading, screen);
}

QString ChartPlugin::export_table(const QList<ChartPoint>& points, const TableHeading& heading,
                                  const QString& path)
{
    try {
        write_sheet_file(points, heading, QDate::currentDate(), path);
    } catch (const std::exception& e) {
        return export_failure_words(e, path);
    }
    return {};
}

} // namespace classroom

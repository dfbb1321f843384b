/*
 * Runs the export with today's date and turns any std::exception into the teacher's words. An
 * empty string means the file was written.
 */
#include "sheets_plugin.h"

#include "export_words.h"
#include "table_export.h"

#include <QDate>

#include <exception>

namespace classroom {

QString SheetsPlugin::export_table(const QList<ChartPoint>& points, const TableHeading& heading,
                                   const history::History& history, const QString& path)
{
    try {
        write_sheet_file({points, heading, history, QDate::currentDate()}, path);
    } catch (const std::exception& e) {
        return export_failure_words(e, path);
    }
    return {};
}

} // namespace classroom

#pragma once

#include "table_snapshot.h"

#include <QList>
#include <QString>

class QDate;

namespace classroom {

// Writes the table as an Excel workbook at `path`, a file of the caller's
// that nobody else reads until it is whole: one sheet 成绩 with the title,
// the date line and the header frozen above the rows, set up to print on
// A4 upright, fitted to the page's width. The library's own files on the
// way go into the same folder. Throws SheetError, or ScoreError with the
// errno where a file of the workbook could not be written.
void write_xlsx(const QString& path, const QList<ChartPoint>& points, const TableHeading& heading,
                const QDate& date);

} // namespace classroom

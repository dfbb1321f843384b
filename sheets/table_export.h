#pragma once

#include "table_snapshot.h"

#include <QList>
#include <QString>

class QDate;

namespace classroom {

// Writes the table at `path` in the format of its suffix: to a new file in
// the same folder, flushed to disk, then renamed over `path`, so a failure
// leaves nothing half written there. Throws SheetError, or ScoreError with
// the step and errno of a failing system call.
void write_sheet_file(const QList<ChartPoint>& points, const TableHeading& heading, const QDate& date,
                  const QString& path);

} // namespace classroom

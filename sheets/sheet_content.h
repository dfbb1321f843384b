#pragma once

// What an export writes: the table, whom it belongs to, the lessons' history
// and the day of the export (for the date line).

#include "history_view.h"
#include "table_snapshot.h"

#include <QDate>
#include <QList>

namespace classroom {

struct SheetContent {
    const QList<ChartPoint>& points;
    const TableHeading& heading;
    const history::History& history;
    QDate date;
};

} // namespace classroom

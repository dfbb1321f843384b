#pragma once

// What the export command asks of the sheets module, which it loads only
// to export (never at start-up). The chart window links the same sheets
// code into its own module.

#include "history_view.h"
#include "table_snapshot.h"

#include <QList>
#include <QString>
#include <QtPlugin>

namespace classroom {

class SheetFacility {
public:
    virtual ~SheetFacility() = default;

    // Writes the points as a spreadsheet at `path`, .xlsx or .csv by its
    // suffix, replacing any file there only once the new one is whole. A
    // workbook also holds the history's awards (明细) and weeks (每周); a
    // CSV holds the totals alone. Returns the teacher's words for a
    // failure, empty when written.
    virtual QString export_table(const QList<ChartPoint>& points, const TableHeading& heading,
                                 const history::History& history, const QString& path) = 0;
};

} // namespace classroom

#define SheetFacility_iid "org.chengzhang.SheetFacility/2"
Q_DECLARE_INTERFACE(classroom::SheetFacility, SheetFacility_iid)

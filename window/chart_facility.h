#pragma once

// What the program asks of the chart module, which it loads at the first
// press of "成长看得见" (never at start-up).

#include "history_view.h"
#include "table_snapshot.h"

#include <QList>
#include <QtPlugin>

#include <functional>

class QScreen;
class QWidget;

namespace classroom {

// How a chart window exports its table: the points written at `path`
// (.xlsx or .csv by its suffix); the teacher's words for a failure, empty
// when written. The program does it through the sheets module, loaded at
// the first export, so that the chart module carries no workbook library.
using TableExport =
    std::function<QString(const QList<ChartPoint>& points, const TableHeading& heading, const QString& path)>;

// How a chart window reads the lesson history: asked when "成长" or "明细"
// is first chosen (and again at a later choice), never when the window
// opens, so that opening stays as quick as the chart alone.
using HistorySource = std::function<history::History()>;

class ChartFacility {
public:
    virtual ~ChartFacility() = default;

    // A new top-level chart window, not yet shown, holding its own copy of
    // the points and sized for `screen` (the main window's); its 导出表格…
    // goes through `export_table`, its "成长" and "明细" read `history`.
    // It deletes itself when closed and emits the signal closed() as it
    // closes.
    virtual QWidget* create_chart_window(const QList<ChartPoint>& points, const TableHeading& heading,
                                         QScreen* screen, TableExport export_table,
                                         HistorySource history) = 0;
};

} // namespace classroom

#define ChartFacility_iid "org.chengzhang.ChartFacility/6"
Q_DECLARE_INTERFACE(classroom::ChartFacility, ChartFacility_iid)

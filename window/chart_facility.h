#pragma once

// What the program asks of the chart module, which it loads at the first
// press of "成长看得见" (never at start-up).

#include "table_snapshot.h"

#include <QList>
#include <QtPlugin>

class QScreen;
class QWidget;

namespace classroom {

class ChartFacility {
public:
    virtual ~ChartFacility() = default;

    // A new top-level chart window, not yet shown, holding its own copy of
    // the points and sized for `screen` (the main window's). It deletes
    // itself when closed and emits the signal closed() as it closes.
    virtual QWidget* create_chart_window(const QList<ChartPoint>& points, const TableHeading& heading,
                                         QScreen* screen) = 0;
};

} // namespace classroom

#define ChartFacility_iid "org.chengzhang.ChartFacility/4"
Q_DECLARE_INTERFACE(classroom::ChartFacility, ChartFacility_iid)

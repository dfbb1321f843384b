#pragma once

// What the program asks of the chart module, which it loads at the first
// press of "成长看得见" (never at start-up).

#include <QList>
#include <QString>
#include <QtPlugin>

class QScreen;
class QWidget;

namespace classroom {

// One point of the chart: the name and its score as they are, and the value
// drawn for it (a score beyond what a double holds is drawn at a bound).
struct ChartPoint {
    QString name;
    QString score;
    double value = 0;
};

// Who the table belongs to, for the title of an exported sheet: the
// banner's school and the class where the build has one (else empty).
struct TableHeading {
    QString school;
    QString class_name;
};

class ChartFacility {
public:
    virtual ~ChartFacility() = default;

    // A new top-level chart window, not yet shown, holding its own copy of
    // the points and sized for `screen` (the main window's). It deletes
    // itself when closed and emits the signal closed() as it closes.
    virtual QWidget* create_chart_window(const QList<ChartPoint>& points, const TableHeading& heading,
                                         QScreen* screen) = 0;

    // Writes the points as a spreadsheet at `path`, .xlsx or .csv by its
    // suffix, replacing any file there only once the new one is whole.
    // Returns the teacher's words for a failure, empty when written. Needs
    // no display: the command line exports through it too.
    virtual QString export_table(const QList<ChartPoint>& points, const TableHeading& heading,
                                 const QString& path) = 0;
};

} // namespace classroom

#define ChartFacility_iid "org.chengzhang.ChartFacility/3"
Q_DECLARE_INTERFACE(classroom::ChartFacility, ChartFacility_iid)

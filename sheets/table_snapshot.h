#pragma once

// The score table as the chart and the export take it: a copy made at the
// press (or by the export command), in the table's order.

#include <QString>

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

} // namespace classroom

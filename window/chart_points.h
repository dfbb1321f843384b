#pragma once

#include "chart_facility.h"

#include <QList>

namespace classroom {

// A copy of the score table at this moment, as the chart module takes it:
// later records change neither an open chart nor an export under way.
QList<ChartPoint> chart_points();

// The banner's school and the class this program is built for.
TableHeading table_heading();

} // namespace classroom

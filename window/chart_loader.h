#pragma once

#include "chart_facility.h"

#include <QString>

namespace classroom {

// Where the chart module is: beside the program's own folder, in the same
// relative place in the build tree and in an installed (or moved) tree.
QString default_chart_module();

// The module to load; start-up leaves it at the default.
inline QString chart_module = default_chart_module();

// Loads the chart module on its first use and keeps it. A failed load is
// not remembered: the next call tries again with a fresh loader. Throws
// ChartUnavailable naming the module, with the loader's reason.
ChartFacility& chart_facility();

} // namespace classroom

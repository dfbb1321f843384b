#pragma once

#include <QFont>

namespace classroom {

// The face the chart writes names and numbers in: a heavy sans face for Han
// characters where one is installed (thin strokes fade on a projector),
// bold.
QFont chart_font();

} // namespace classroom

#pragma once

#include <QFont>

namespace classroom {

// The face the chart writes names and numbers in: a heavy sans face for Han
// characters where one is installed (thin strokes fade on a projector), at
// `weight`. A face without that weight is emboldened from Bold on, which
// widens it: the names, short of room, ask for DemiBold.
QFont chart_font(QFont::Weight weight);

} // namespace classroom

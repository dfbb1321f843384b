#pragma once

#include <QColor>

namespace classroom {

// The colour of growth line `i`: hues a golden angle apart, so that lines
// next in the list never look alike, each dark enough on white for a pale
// projector and for its name written in it.
QColor line_color_of(qsizetype i);

} // namespace classroom

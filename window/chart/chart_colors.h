#pragma once

#include <QColor>

namespace classroom {

// Dark text on the light chart, readable from the back of the room.
inline const QColor label_color{0x1a, 0x1a, 0x1a};
// The plot's edges, and the faint lines across it at the marks.
inline const QColor axis_color{0x60, 0x60, 0x60};
inline const QColor grid_color{0xdd, 0xdd, 0xdd};
// The chart's line: a blue that keeps its contrast on a pale projector.
inline const QColor line_color{0x20, 0x9f, 0xdf};

} // namespace classroom

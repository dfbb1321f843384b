#pragma once

#include <QColor>

namespace classroom {

// Dark text on the light chart, readable from the back of the room.
inline const QColor label_color{0x1a, 0x1a, 0x1a};

} // namespace classroom

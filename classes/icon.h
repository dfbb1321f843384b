#pragma once

#include <QByteArray>

namespace classes {

// The program's icon (SVG), which each class's menu entry gets under its
// own icon name.
QByteArray class_icon();

} // namespace classes

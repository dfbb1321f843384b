#pragma once

#include <QString>

namespace roster_generation {

// Why the school's name cannot stand in the banner, or an empty text.
QString school_fault(const QString& school);

// Why the class's name cannot name its menu entry and folder, or an empty
// text.
QString class_fault(const QString& name);

} // namespace roster_generation

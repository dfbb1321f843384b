#pragma once

#include <QString>

namespace classroom {

// Whether decimal `a` ("-12", "35", any length) is less than `b`, by value.
bool decimal_less(const QString& a, const QString& b);

} // namespace classroom

#pragma once

#include "name.h"

#include <QString>

namespace classroom {

// Names cross into the toolkit here. A lone surrogate code point stays one
// UTF-16 unit and comes back as the same code point; a surrogate pair is
// one code point above U+FFFF.
QString to_qstring(std::u32string_view name);
scores::Name to_name(const QString& text);

} // namespace classroom

#pragma once

#include "names_text.h"

namespace names {

// Reads a names file of any kind the program takes, chosen by its suffix
// (.xlsx, .xls, .csv; anything else is a text file, one name a line), and
// checks and orders its names: by pinyin, or in the file's order with
// `keep_order`. A file that cannot be read is one fault with the system's
// reason. `shown_as` is how the faults name the file (its path when empty).
NamesRead read_names_file(const QString& path, bool keep_order = false, const QString& shown_as = {});

} // namespace names

#pragma once

#include <QString>

#include <optional>

namespace classroom {

// `chengzhang [--class ID] --export FILE`, for scripts: the table of
// zsm1.pkl in the current folder (or the class's scores folder, with its
// names and school) written to FILE (.xlsx or .csv by its suffix) through
// the sheets module, without a window or a display; zsm1.pkl is only read.
// Returns the exit status: 0 written, 1 with one line on standard error.
int export_command(const QString& file, const std::optional<QString>& class_id);

} // namespace classroom

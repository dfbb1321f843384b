#pragma once

#include <optional>

namespace classroom {

// `chengzhang --export FILE`, for scripts: the table of zsm1.pkl in the
// current folder written to FILE (.xlsx or .csv by its suffix) through the
// chart module, without a window or a display; zsm1.pkl is only read.
// Returns the exit status (0 written, 1 with one line on standard error)
// when the command line asks for an export, nothing otherwise.
std::optional<int> export_command(int argc, char** argv);

} // namespace classroom

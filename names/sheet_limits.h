#pragma once

// The most a table may hold: far beyond a school's list, small enough to
// keep the reading small in time and memory. Without Qt, for the .xls
// helper as well.
#include <cstdint>

namespace names {

constexpr int most_rows = 20000;
constexpr int most_columns = 1000;
constexpr int most_cells = 200000;
// The most text all cells may hold together, in UTF-16 units: a shared
// string counts at every cell that uses it, as it is copied and checked
// there.
constexpr std::int64_t most_text = 8 * 1024 * 1024;

} // namespace names

#pragma once

// Which sheets of an .xls workbook are hidden: libfreexl reads the
// workbook's sheet records (BOUNDSHEET) but does not tell their state, so
// the helper reads them itself from the compound file. Without Qt.
#include <cstdint>
#include <string>
#include <vector>

namespace names {

// Each sheet's state in the workbook's order: 0 visible, 1 hidden, 2 very
// hidden; empty when the file's structure does not show them (then the
// first sheet is taken). Every offset, chain and length is checked against
// the file's size.
std::vector<std::uint8_t> xls_sheet_states(const std::string& path);

} // namespace names

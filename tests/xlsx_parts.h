#pragma once

// Workbooks as the names reader's tests build them: their XML parts as
// text, packed with libzip.
#include <string>
#include <utility>
#include <vector>

namespace names_testing {

// A workbook's parts: name in the archive, content.
using Parts = std::vector<std::pair<std::string, std::string>>;

// Inline, so that the tests' own constants may be made of them.
inline const std::string sheet_head =
    R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
inline const std::string sheet_tail = "</sheetData></worksheet>";
inline const std::string strings_head =
    R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";

// One sheet "名单" with its shared strings.
Parts workbook_with(const std::string& sheet, const std::string& strings);

// A sheet of the workbook: its name, its state ("" for none, "hidden",
// "veryHidden") and its <worksheet> part.
struct SheetPart {
    std::string name;
    std::string state;
    std::string content;
};

// Sheets in this order, sharing the strings.
Parts workbook_of(const std::vector<SheetPart>& sheets, const std::string& strings);

// Writes the archive; a test assertion fails where libzip does.
void write_xlsx(const std::string& path, const Parts& parts);

} // namespace names_testing

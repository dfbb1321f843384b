#pragma once

#include "sheet_content.h"

#include <QString>

namespace classroom {

// Writes the table as an Excel workbook at `path`, a file of the caller's
// that nobody else reads until it is whole. Its sheets: 成绩, the title,
// the date line and the header frozen above the rows, set up to print on
// A4 upright, fitted to the page's width; then the history's 明细 and 每周
// (history_sheets.h). The library's own files on the way go into the same
// folder. Throws SheetError, or ScoreError with the errno where a file of
// the workbook could not be written.
void write_xlsx(const QString& path, const SheetContent& content);

} // namespace classroom

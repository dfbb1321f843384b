#pragma once

#include "sheet_content.h"

#include <QString>

namespace classroom {

// Writes the table at `path` in the format of its suffix (a .csv holds the
// totals alone): to a new file in the same folder, flushed to disk, then
// renamed over `path`, so a failure leaves nothing half written there.
// Throws SheetError, or ScoreError with the step and errno of a failing
// system call.
void write_sheet_file(const SheetContent& content, const QString& path);

} // namespace classroom

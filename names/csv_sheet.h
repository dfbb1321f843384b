#pragma once

#include "sheet.h"

#include <QByteArray>

namespace names {

// The rows of a .csv file: UTF-8 (with or without a byte-order mark) or
// GB18030/GBK, decided line by line as for a text file; separated by
// commas, semicolons or tabs, whichever the first lines hold most of;
// fields quoted as RFC 4180 has them, line breaks inside quotes included.
// A row is a record, as a spreadsheet program numbers it.
SheetRead read_csv(const QByteArray& bytes);

} // namespace names

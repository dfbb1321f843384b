#pragma once

#include "names_encoding.h"
#include "sheet.h"

#include <QByteArray>

namespace names {

// The rows of a .csv file: UTF-8 (with or without a byte-order mark) or
// GB18030/GBK, decided for the whole file as for a text file; separated by
// commas, semicolons or tabs, whichever the first lines hold most of;
// fields quoted as RFC 4180 has them, line breaks inside quotes included.
// A row is a record, as a spreadsheet program numbers it.
SheetRead read_csv(const QByteArray& bytes);

// The rows of lines decoded, cut at `separator`, as for a .csv file. A
// line that cannot be read is a fault of its row, whose advice ends with
// `save_as` ("把文件另存为……").
SheetRead read_table(const DecodedFile& decoded, QChar separator, const QString& save_as);

} // namespace names

#pragma once

#include "sheet.h"

#include <QByteArray>
#include <QString>

namespace names {

// The first visible sheet of an .xlsx workbook, through libzip and Qt's XML stream
// reader: shared strings, inline strings, numbers. A hostile or broken file
// is a fault in bounded time and memory: every part read has a limit of
// uncompressed bytes, counted as they are read (not only as the archive
// claims them), the XML a limit of nesting and no document type (so no
// entities of its own), the table its limits of rows, columns, cells and text.
SheetRead read_xlsx_file(const QString& path);

// The same for a workbook's bytes in memory.
SheetRead read_xlsx_bytes(const QByteArray& bytes);

// The largest .xlsx file taken (libzip holds the whole directory of the
// archive in memory: a file of tiny parts makes a directory of a hundred
// thousand), and the most bytes any one part of it may unpack to.
constexpr qint64 xlsx_file_most = 8 * 1024 * 1024;
constexpr qint64 xlsx_part_most = 8 * 1024 * 1024;

} // namespace names

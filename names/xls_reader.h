#pragma once

#include "sheet.h"

#include <QByteArray>
#include <QString>

namespace names {

// The first sheet of an .xls workbook (the binary format of older Excel and
// of many school systems), read by the helper program chengzhang-xls-reader
// (xls_helper.cpp) through libfreexl: the library trusts the file's own
// counts, so a hostile or broken file ends that process, bounded in its
// memory and time, not this one. The first visible sheet is read.
SheetRead read_xls_file(const QString& path);

// The helper's answer (xls_answer.h) as a sheet, every count and length
// checked against what is left and the table's limits; an answer out of
// form is a fault.
SheetRead read_xls_answer(const QByteArray& answer);

// Where the helper is: in the package's library folder, found from the
// running program's own folder (the build tree mirrors the installed one).
QString default_xls_helper();

// The helper to run; tests point it at others.
inline QString xls_helper = default_xls_helper();

// The wall time the helper may take: its own bound on processor time is 10
// seconds, and a file on a slow stick takes a little more to read. Tests
// of a hanging helper shorten it.
inline int xls_helper_seconds = 12;

constexpr qint64 xls_file_most = 16 * 1024 * 1024;

} // namespace names

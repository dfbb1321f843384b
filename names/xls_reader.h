#pragma once

#include "sheet.h"

#include <QString>

namespace names {

// The first sheet of an .xls workbook (the binary format of older Excel and
// of many school systems), through libfreexl. The library trusts the file's
// own counts, so it runs in a child process of its own with a bound on its
// memory and time: a hostile or broken file ends that process, not this
// one, and is a fault.
SheetRead read_xls_file(const QString& path);

// The same within this process, for the child and for the fuzzer.
SheetRead read_xls_here(const QString& path);

// The child's answer: the sheet read as bytes, and back.
QByteArray xls_answer(const SheetRead& read);
SheetRead read_xls_answer(const QByteArray& answer);

constexpr qint64 xls_file_most = 16 * 1024 * 1024;

} // namespace names

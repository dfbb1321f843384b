#pragma once

#include "class_record.h"

#include <QByteArray>
#include <QString>

namespace classes {

// The class's menu entry "成长记录（三年级二班）" in the Education menu, which
// starts `program --class <id>`, with its own icon name and window class.
QByteArray menu_entry_text(const ClassRecord& record, const QString& program);

// Puts the class's entry at menu_entry_path: the desktop entry above on
// Linux; on Windows a shortcut (.lnk) to `program --class <id>` that starts
// in the class's scores folder. Throws ClassError (system) with the cause.
void write_menu_entry(const ClassRecord& record, const QString& program);

// One argument of an Exec line, quoted where the desktop entry rules ask,
// a literal "%" written twice.
QString exec_argument(const QString& argument);

} // namespace classes

/*
 * Writes the desktop entry text at the class's menu entry path, making its folders first;
 * write_file replaces an existing entry whole.
 */
#include "menu_entry.h"

#include "class_place.h"
#include "user_files.h"

#include <QFileInfo>

namespace classes {

void write_menu_entry(const ClassRecord& record, const QString& program)
{
    const QString path = menu_entry_path(record.id);
    make_folders(QFileInfo(path).path());
    write_file(path, menu_entry_text(record, program));
}

} // namespace classes

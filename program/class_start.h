#pragma once

#include "own_class.h"

#include <QByteArray>
#include <QString>

namespace classroom {

// What the desktop knows a window by: its window class (the program's
// name) and its menu entry.
struct DesktopIdentity {
    QByteArray program;
    QString desktop_file;
};

// Prepares the run for the class `id`: its names and school (a
// classes::ClassError naming the file when they are missing or damaged,
// with nothing written), then its scores folder, made with the class, as
// the working folder (UnusableFolder when it cannot be entered: nothing is
// made). Returns how the class's window is known to the desktop.
DesktopIdentity enter_class(const QString& id);

} // namespace classroom

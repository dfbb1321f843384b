#pragma once

#include "name.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

namespace classroom {

// A class made in the class window, when the program runs for one: its
// roster text (the four pieces of its names, as a class's build writes
// them), its school's name in UTF-8 (empty when the teacher gave none) and
// the class's name.
struct OwnClass {
    scores::Name roster_text;
    std::string school;
    QString name;
};
inline std::optional<OwnClass> own_class;

// The name the class's banner carries, in UTF-8: its school's, or the
// class's own where the teacher gave no school.
std::string banner_name(const OwnClass& own);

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

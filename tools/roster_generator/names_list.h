#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace roster_generation {

// What a names file holds: its names in the file's order, or its faults,
// each one line "FILE:LINE: cause" (the cause in Chinese) in line order.
struct NamesList {
    QString encoding;
    QStringList names;
    QStringList faults;
};

// Judges every line of the file's bytes; `file` is the name the faults
// begin with.
NamesList read_names(const QString& file, const QByteArray& bytes);

// The same for a file on disk; a file that cannot be read is one fault
// carrying the system's reason.
NamesList read_names_file(const QString& file);

} // namespace roster_generation

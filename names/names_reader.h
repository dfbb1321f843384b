#pragma once

#include <QString>
#include <QStringList>

namespace names {

// What a names file gave: the checked names in the order the program uses
// them, every fault as one line "FILE:LINE: cause" (a spreadsheet's faults
// name its row) in Chinese, and notes for the teacher (the encoding, a
// skipped header line, which sheet, column and rows were taken).
struct NamesRead {
    QStringList names;
    QStringList faults;
    QStringList notes;
    bool ok() const { return faults.isEmpty() && !names.isEmpty(); }
};

// Reads a names file of any kind the program takes, chosen by its suffix
// (.xlsx, .xls, .csv; anything else is a text file, one name a line), and
// checks and orders its names: by pinyin, or in the file's order with
// `keep_order`. A file that cannot be read is one fault with the system's
// reason. `shown_as` is how the faults name the file (its path when empty).
NamesRead read_names_file(const QString& path, bool keep_order = false, const QString& shown_as = {});

// The same for a text file's bytes already in memory.
NamesRead read_names_text(const QString& shown_as, const QByteArray& bytes, bool keep_order = false);

// Why a class's name cannot name its menu entry and folder, or an empty text.
QString class_fault(const QString& name);

// Why the school's name cannot stand in the banner, or an empty text.
QString school_fault(const QString& school);

} // namespace names

#pragma once

#include <QByteArray>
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

// Reads a text file's bytes, one name a line, and checks and orders its
// names: by pinyin, or in the file's order with `keep_order`. A file whose
// first line with a tab holds a names header is a table saved as text
// (Excel's "Unicode 文本"): its names columns are read as a .csv file's.
// `shown_as` is how the faults and notes name the file.
NamesRead read_names_text(const QString& shown_as, const QByteArray& bytes, bool keep_order = false);

// The same for a text file on disk, of at most `text_file_most` bytes. A
// file that cannot be read is one fault with the system's reason.
// `shown_as` is how the faults name the file (its path when empty).
NamesRead read_names_text_file(const QString& path, bool keep_order = false, const QString& shown_as = {});

// The largest text file of names taken: a school's list is far smaller.
constexpr qint64 text_file_most = 1024 * 1024;

// Why a class's name cannot name its menu entry and folder, or an empty text.
QString class_fault(const QString& name);

// Why the school's name cannot stand in the banner, or an empty text.
QString school_fault(const QString& school);

// The longest school name, in characters: with 14 Han characters at 24
// points the banner, the relief buttons and "成长看得见" still fit the
// window's starting 1024 pixels.
constexpr int longest_school = 14;

} // namespace names

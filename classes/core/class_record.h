#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace classes {

// A class as its settings file `class.json` holds it, beside its names in
// `names.txt` (UTF-8, one name a line, in the order the program uses).
struct ClassRecord {
    QString id;
    QString name;            // as the teacher wrote it: 三年级二班
    QString school;          // the banner's school name; empty when none was given
    bool keep_order = false; // the names file's order, not pinyin's
    QString scores_folder;   // fixed when the class was made
};

// The two files of a class's folder.
QString record_path(const QString& id);
QString names_path(const QString& id);

// The settings as written; read back by read_record.
QByteArray record_bytes(const ClassRecord& record);

// The class `id`'s settings. Throws ClassError: missing when the file is
// gone, damaged when it is not what record_bytes writes.
ClassRecord read_record(const QString& id);

// The names as names.txt holds them.
QByteArray names_bytes(const QStringList& names);

// The class `id`'s names, checked by the names reader's own rules in the
// stored order. Throws ClassError: missing when the file is gone, damaged
// with every fault when it was edited into faults or emptied.
QStringList read_names(const QString& id);

} // namespace classes

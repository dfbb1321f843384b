#pragma once

#include "names_text.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace names {

// How faults and notes name a place of the file: a text file's line
// ("名单.txt:7: ...") or a table's row ("名单.xlsx:第 7 行: ...").
enum class Place { line, row };

// The most names a file may give: more than a school's, and few enough to
// keep their checks small.
constexpr int most_names = 10000;

// The longest name, in characters.
constexpr int longest_name = 64;

// Every name of a file goes through here, whatever kind of file it came
// from: the same checks, the same words, the same order.
class NameChecks {
public:
    NameChecks(QString file, Place place);

    // Judges one name as written; white space around it is dropped.
    void take(int at, const QString& written);
    void fault(int at, const QString& cause);
    void file_fault(const QString& cause);
    void note(int at, const QString& text);
    void file_note(const QString& text);

    // The names, ordered by pinyin unless `keep_order`; the notes begin
    // with "FILE: <how it was read>，N 个名字，<order>". Without any name
    // and fault, `no_names` is the one fault.
    NamesRead result(bool keep_order, const QString& how_read, const QString& no_names);

private:
    QString where(int at) const;
    QString cause_against(const QString& name) const;

    QString file_;
    Place place_;
    NamesRead read_;
    QStringList later_notes_;
    QHash<QString, int> seen_;
    bool too_many_ = false;
};

// A text as a fault or note quotes it: at most 32 UTF-16 units, a longer
// one cut there and ended with "……".
QString quoted(const QString& text);

// The text without the White_Space characters around it.
QString trimmed(const QString& text);

// Whether a cell or line is a column's header: 姓名, 名字, 学生姓名, Name.
bool is_names_header(const QString& text);

} // namespace names

#pragma once

// What a lesson's record holds, as its reader gives it back and its writer
// takes it. Names and numbers are kept as the window showed them: any text
// for a name, decimal text for points and totals (unbounded).

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <utility>

namespace history {

// A moment as the computer's clock gave it: the instant and the local
// time's offset from UTC then. Kept small: a term's history holds a
// million of them.
struct Moment {
    std::int64_t utc_msecs = 0;     // since 1970-01-01T00:00:00Z
    std::int32_t offset_seconds = 0;

    QDateTime local() const;        // that local time, with its offset
    static Moment of(const QDateTime& time);
    static Moment now();
    friend bool operator==(const Moment&, const Moment&) = default;
};

// One accepted "记录". Equal names, points and totals share their text.
struct Award {
    std::uint64_t number = 0;  // its place in its lesson, from 1
    Moment moment;
    QString name;              // exactly as in the lucky-star field
    QString points;            // decimal, as the add-points rule read them
    QString total;             // decimal: the name's total after it, as the label showed it
};

// A name's total when the lesson began.
using StartTotal = std::pair<QString, QString>;  // name, decimal total

// The lesson's first lines: enough to know who wrote it, whether that
// program still runs, and where the scores stood when it began.
struct LessonHeader {
    QString id;                 // the record file's name without its suffix
    Moment started;
    QString computer;           // the host name
    QString boot;               // the system's boot id: a process number of another boot is no proof of life
    std::int64_t process = 0;   // the process number
    std::int64_t process_start = 0;  // when that process began, in the system's clock ticks since boot
    QString version;            // the program's version
    QString class_id;           // the class's id, empty for the built-in program
    QString started_from;       // digest of the score file the lesson began from, empty when there was none
    QList<StartTotal> totals;   // the table as the lesson began, in its order
};

// A line that ends or changes a lesson's state.
struct Mark {
    enum class Kind : std::uint8_t {
        saving,       // "关闭" is about to write the score file; detail: the digest of its bytes
        saved,        // written as is; detail: the digest
        combined,     // written, combined with another window's save; detail: the digest
        taking_back,  // this lesson takes lesson `detail`'s awards back into its table
        taken_back,   // this lesson's awards went into lesson `detail`'s table
        set_aside,    // the teacher chose "不要了" in lesson `detail`
    };
    Kind kind = Kind::saved;
    Moment moment;
    QString detail;
    friend bool operator==(const Mark&, const Mark&) = default;
};

// A line the reader skipped, for the note of the "明细" view.
struct DamagedLine {
    enum class Why : std::uint8_t {
        check,      // its check does not match its bytes (torn by a power cut, or changed by hand)
        too_long,   // longer than any line the program writes
        encoding,   // not UTF-8
        unknown,    // a kind of line or a field this program does not know
        misplaced,  // a header line out of its place, or an award out of order
    };
    QString file;
    std::uint64_t line = 0;  // from 1
    Why why = Why::check;
};

// One record file as read.
struct RecordFile {
    QString path;
    bool has_header = false;
    LessonHeader header;
    QList<Award> awards;        // in their order, each number once
    QList<Mark> marks;          // in their order
    QList<DamagedLine> damaged;
    std::uint64_t more_damaged = 0;  // skipped lines beyond those listed in `damaged`
    bool cut_short = false;     // larger than the reader takes: the rest was not read
};

} // namespace history

// A million awards grow their list by moving its memory, not by copying.
Q_DECLARE_TYPEINFO(history::Award, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(history::Mark, Q_RELOCATABLE_TYPE);

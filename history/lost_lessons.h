#pragma once

// Lessons that recorded awards, never reached their saved mark, and whose
// program is gone: a window closed with its X, a crash, a power cut.

#include "award.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace history {

struct LostLesson {
    RecordFile record;            // read whole
    QList<RecordFile> taken;      // lost lessons it had itself taken back, whose awards come back with it
    // The program cannot tell whether these awards reached the score file:
    // a save had begun ("saving") and nothing shows where it ended, or the
    // file holds each awarded name at the total its last award left (a
    // save whose marks the record could not take). The box says so
    // instead of guessing.
    bool maybe_saved = false;
};

// What the finder compares with: this computer and the score file now.
struct FinderContext {
    QString computer;
    QString boot;
    QString score_digest;          // digest of the score file as start-up read it, empty when none
    Moment now;
    // A name's total in the score file as start-up read it, none where it
    // holds no such name; asked only of lessons found lost.
    std::function<std::optional<QString>(const QString& name)> score_of;
};

// The lost lessons of the records' folder, oldest first. Reads the end of
// each record only; a lesson whose program still runs (its lock is held,
// or its process lives on this computer) is left alone, and one recorded
// on another computer is offered only once its last line is older than a
// school day. A lesson found saved after all (a power cut between the
// save and its mark) or already taken back is marked so, not offered.
QList<LostLesson> find_lost_lessons(const QString& folder, const FinderContext& context);

// Whether `record`, a lesson of `lessons` (a lost lesson and those it had
// taken back), still comes back with them: no mark ended it, or the last
// one handed it to one of them. Saved, set aside, or taken back by another
// lesson, it is not theirs to give again.
bool comes_back_with(const RecordFile& record, const QSet<QString>& lessons);

// This computer's name and boot id, and the start of this process, for
// headers and for the finder.
QString computer_name();
QString boot_id();
std::int64_t process_start_ticks(std::int64_t process);

} // namespace history

#pragma once

// The running lesson's own record: every award written and synced before
// the window shows its total. Nothing is written until the first award (or
// mark), so a lesson without awards leaves no file. While the file is open the
// program holds a lock on it, which tells other copies the lesson still
// runs. Written lines are never rewritten.

#include "award.h"

#include <QString>

#include <functional>
#include <memory>

namespace history {

class LessonRecord {
public:
    // `folder` is the records' folder (made at the first award where it is
    // missing), relative to the working folder at each write where it is
    // relative; `header.id` names the file. `place_check` runs before the
    // file is opened again after a fault: it returns to the scores folder
    // and throws where that is not back yet.
    LessonRecord(QString folder, LessonHeader header, std::function<void()> place_check = {});
    ~LessonRecord();
    LessonRecord(const LessonRecord&) = delete;
    LessonRecord& operator=(const LessonRecord&) = delete;

    // Writes the award (numbered here, from 1; the first add or mark
    // writes the header and start totals with it) and syncs it. What cannot be
    // written now (a stick pulled out, a full disk, a folder gone) is kept
    // and written, in order, by the next add or mark that can write; a file
    // found again after such a fault is read so that nothing is written
    // twice. Throws scores::ScoreError with the errno where anything is
    // left unwritten.
    void add(Award award);
    void mark(Mark mark);
    // The same, for marks that hold only if written now (a lesson taken
    // back goes into the table only once its marks are on disk), in one
    // write: where they cannot be, they are dropped, not kept; what was
    // unwritten before stays.
    void mark_now(const QList<Mark>& marks);

    // Lines not yet on disk.
    bool unwritten() const;
    const QString& id() const;
    QString path() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Whether a mark of `kind` ends its lesson: saved one way or another, taken
// back into another's table, or set aside. Nothing is added to it after.
bool ends_lesson(Mark::Kind kind);

} // namespace history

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

    // Lines not yet on disk.
    bool unwritten() const;
    const QString& id() const;
    QString path() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Appends a mark to another lesson's record (one found lost), under the
// lock its program held: throws scores::ScoreError where the lesson runs
// again (EWOULDBLOCK) or the file cannot be written.
void append_mark(const QString& record_path, const Mark& mark);

} // namespace history

#pragma once

#include "error.h"
#include "name.h"
#include "score_file.h"
#include "score_table.h"
#include "seen_file.h"

#include <gmpxx.h>

#include <functional>
#include <optional>
#include <string>

namespace scores {

// A save that failed once it had begun to write: whether its bytes took
// the file's place is not known (a rename that happened yet reported EIO,
// a stick pulled out right after it, a flush that failed).
struct TriedSave {
    std::string digest;        // of the bytes it wrote
    ScoreTable added;          // the lesson's `added` then: what those bytes hold of it
    bool combined = false;     // they held another copy's save besides
};

// A lesson as a window holds it across its presses of "关闭".
struct Lesson {
    ScoreTable table;          // the window's table
    ScoreTable added;          // the points given since start-up or the last save known done,
                               // name by name in the order first given
    SeenFile seen;             // the file `table` less `added` stands for
    std::optional<TriedSave> tried;
    bool combined_untold = false;  // a failed save that combined turned out done: the next tells it
};

// Records points given: the window's table and what the next save adds.
// Returns the name's score after the change.
const mpz_class& give_points(Lesson& lesson, const Name& name, const mpz_class& points);

struct LessonSaved {
    // The table saved holds another copy's save besides this lesson: the
    // teacher is told the two were added up.
    bool combined = false;
    // The file that was saved, its links followed.
    std::string file;
};

// The save at "关闭". Under an exclusive lock on the file's folder (which a
// replace does not change) it looks at the file again:
//  - the file the lesson stands for, by one stat or else by its bytes (the
//    same stick back with another device number): the window's table is
//    saved;
//  - the bytes a failed save wrote: that save is done, and only the points
//    given since are added to it, so nothing counts twice;
//  - any other file: this lesson's changes are added to what it holds now
//    (merge_lesson) and that is saved;
//  - none, or no regular file: the window's table is written.
// Once saved, the lesson holds the table saved, nothing left to add, and
// the saved file as `seen`. A save that fails keeps the lesson as it was;
// one that failed while writing remembers what it wrote and reads the file
// back at once where it can: finding those bytes, the lesson takes that
// save as done (the teacher is told of the failure all the same, since
// the bytes may not be on the disk); otherwise the next save looks again.
//
// `before_writing`, where given, hears the digest of the bytes just
// before they are written (the lesson's record notes that a save began).
//
// Throws ScoreError naming the file (a link's target once it is known).
using SaveWatch = std::function<void(const std::string& digest)>;
LessonSaved save_lesson(Lesson& lesson, const std::string& path = score_file_name,
                        const SaveWatch& before_writing = {});

} // namespace scores

#pragma once

#include "error.h"
#include "score_file.h"
#include "score_table.h"

#include <ctime>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>

namespace scores {

// What start-up saw at the score file's place, its links followed: enough
// to tell at a save, with one stat, whether another copy of the program
// saved since or another stick was put in at the same place.
struct SeenFile {
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
};

struct LoadedFile {
    std::optional<ScoreTable> table;  // none: no score file there
    SeenFile seen;
};

// read_score_file, remembering what it read. A link whose target is absent
// (the stick it points into is not plugged in) counts as no file: once the
// stick is back, the save merges into the file there, so nothing is lost.
LoadedFile load_score_file(const std::string& path = score_file_name);

struct LessonSaved {
    // The table saved, where the file had changed since start-up and both
    // were added up; the window's table is then out of date.
    std::optional<ScoreTable> combined;
    // The file that was saved, its links followed.
    std::string file;
};

// A save that failed only once the file held what it was saving: the
// folder's flush after the rename, or the flush after writing in place.
// The lesson is in the file, though perhaps not yet on the disk: `seen` is
// already the file as it stands, and the caller takes `saved` as it would
// a save's result (so that the next save writes it again without adding
// the lesson twice), while still telling of the failure.
class UnconfirmedSave : public ScoreError {
public:
    UnconfirmedSave(const ScoreError& failure, LessonSaved saved)
        : ScoreError(failure), saved_(std::move(saved)) {}
    LessonSaved& saved() noexcept { return saved_; }

private:
    LessonSaved saved_;
};

// The save at "关闭". `table` is the window's table, `added` the points this
// window gave since start-up (or since its last save), name by name in the
// order it first gave them. Under an exclusive lock on the file's folder
// (which a replace does not change) it looks at the file again; where it is
// not the file start-up read, this lesson's changes are added to what the
// file holds now (merge_lesson) and that is saved, otherwise the window's
// table. `seen` becomes what was saved. A caller that saves again takes
// `combined` as its table and starts `added` afresh.
//
// Throws ScoreError naming the file (a link's target once it is known),
// UnconfirmedSave where the file holds the saved table all the same.
LessonSaved save_lesson(const ScoreTable& table, const ScoreTable& added, SeenFile& seen,
                        const std::string& path = score_file_name);

} // namespace scores

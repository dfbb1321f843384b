#pragma once

#include "score_file.h"
#include "score_table.h"

#include <ctime>
#include <optional>
#include <string>
#include <sys/types.h>

namespace scores {

// What start-up saw at the score file's place: enough to tell at a save,
// with one stat, whether another copy of the program saved since or another
// stick was put in at the same place.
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

// read_score_file, remembering what it read.
LoadedFile load_score_file(const std::string& path = score_file_name);

struct LessonSaved {
    bool combined = false;  // the file had changed since start-up: both were added up
};

// The save at "关闭". `table` is the window's table, `added` the points this
// window gave since start-up, name by name in the order it first gave them.
// Under an exclusive lock on the file's folder (which a replace does not
// change) it looks at the file again; where it is not the file start-up
// read, this lesson's changes are added to what the file holds now and that
// is saved, otherwise the window's table. `seen` becomes what was saved.
LessonSaved save_lesson(const ScoreTable& table, const ScoreTable& added, SeenFile& seen,
                        const std::string& path = score_file_name);

} // namespace scores

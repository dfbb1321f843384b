#pragma once

#include "score_table.h"

namespace scores {

// What a save writes when the score file changed since start-up (another
// copy of the program saved, another stick stands at the same place): this
// lesson's changes added to what the file holds now.
//
// Each name of `on_disk` keeps its place and gets its score there plus what
// `added` holds for it. A name of `added` that `on_disk` lacks is appended
// with its score in `window`, in the order of `window`. Nothing else
// changes: names the window only holds from its start-up are not brought
// back, so a name another copy left out stays out.
ScoreTable merge_lesson(const ScoreTable& on_disk, const ScoreTable& added, const ScoreTable& window);

} // namespace scores

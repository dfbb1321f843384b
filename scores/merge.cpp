/*
 * Builds what a save writes over a changed file: the file's table raised by this lesson's points,
 * plus this lesson's new names.
 */
#include "merge.h"

namespace scores {

ScoreTable merge_lesson(const ScoreTable& on_disk, const ScoreTable& added, const ScoreTable& window)
{
    ScoreTable merged = on_disk;
    for (const auto& [name, points] : added)
        if (on_disk.find(name))
            merged.add_points(name, points);
    for (const auto& [name, score] : window)
        if (added.find(name) && !on_disk.find(name))
            merged.set(name, score);
    return merged;
}

} // namespace scores

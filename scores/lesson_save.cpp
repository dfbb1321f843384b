#include "lesson_save.h"

#include "file_calls.h"

#include "digest.h"
#include "error.h"
#include "folder_lock.h"
#include "merge.h"
#include "file_io.h"
#include "score_stream.h"

#include <cerrno>
#include <utility>

namespace scores {

namespace {

// What stands at the target now: nothing, or what a stat says of it.
std::optional<platform::Stat> examine(const std::string& target)
{
    platform::Stat st {};
    if (platform::stat(target, st) == 0)
        return st;
    if (errno == ENOENT)
        return std::nullopt;
    throw ScoreError(Step::check_target, errno, "cannot examine it");
}

// The file at the target where it is not the one the lesson stands for.
// None where it is that file by one stat (no read; with a failed save
// behind, the file is read all the same, since that save may have written
// it in place within the time's granularity) or by its bytes, where it is
// gone (the window's table then holds more than anything on disk) or no
// regular file (a folder the save refuses, a FIFO or device it writes,
// never reads).
std::optional<LoadedFile> changed_file(const std::string& target, const Lesson& lesson)
{
    const auto now = examine(target);
    if (!now || !S_ISREG(now->st_mode) || (!lesson.tried && same_as_seen(lesson.seen, *now)))
        return std::nullopt;
    LoadedFile found = load_score_file(target);
    if (!found.table || same_bytes(lesson.seen, found.seen))
        return std::nullopt;
    return found;
}

// The points given since the save that noted `then`: names whose points
// did not change since are in the file that save wrote.
ScoreTable added_since(const ScoreTable& added, const ScoreTable& then)
{
    ScoreTable since;
    for (const auto& [name, points] : added) {
        const mpz_class* before = then.find(name);
        if (!before)
            since.set(name, points);
        else if (points != *before)
            since.set(name, points - *before);
    }
    return since;
}

// Where `found` holds what a failed save wrote, that save is done: the
// lesson stands for that file from now on, with only the points given
// since it still to add, and a combining it did is still to tell.
bool settle_tried_save(Lesson& lesson, LoadedFile& found)
{
    if (!lesson.tried || !found.table || found.seen.digest != lesson.tried->digest)
        return false;
    const TriedSave tried = std::move(*lesson.tried);
    lesson.tried.reset();
    lesson.added = added_since(lesson.added, tried.added);
    lesson.table = merge_lesson(*found.table, lesson.added, lesson.table);
    lesson.seen = std::move(found.seen);
    lesson.combined_untold = lesson.combined_untold || tried.combined;
    return true;
}

// Right after a failed write, the file is read back where it can be (a
// lost reply, a failed flush): a save found done at once counts as done
// also for another copy saving over it before the next "关闭". Where it
// cannot be read now (the stick pulled out), the next save looks again.
void settle_at_once(Lesson& lesson, const std::string& target)
{
    platform::Stat st {};
    if (platform::stat(target, st) != 0 || !S_ISREG(st.st_mode))
        return;
    try {
        LoadedFile found = load_score_file(target);
        settle_tried_save(lesson, found);
    } catch (const ScoreError&) {
        return;
    }
}

// What the next save compares with. Where the saved file cannot be
// examined only its bytes are known: the next save then reads it.
SeenFile seen_after_save(const std::string& target, std::string digest)
{
    platform::Stat st {};
    if (platform::stat(target, st) == 0)
        return seen_from(st, std::move(digest));
    return SeenFile{true, std::nullopt, std::move(digest)};
}

// `merged`: `written` holds another copy's save besides the lesson.
void write_lesson(Lesson& lesson, ScoreTable written, const std::string& target, bool merged,
                  const SaveWatch& before_writing)
{
    const std::string bytes = encode_score_stream(written);
    if (before_writing)
        before_writing(digest_of(bytes));
    try {
        write_score_stream(bytes, target);
    } catch (const ScoreError&) {
        lesson.tried = TriedSave{digest_of(bytes), lesson.added, merged};
        settle_at_once(lesson, target);
        throw;
    }
    lesson.table = std::move(written);
    lesson.added = ScoreTable();
    lesson.seen = seen_after_save(target, digest_of(bytes));
    lesson.tried.reset();
    lesson.combined_untold = false;
}

LessonSaved save_locked(Lesson& lesson, const std::string& target, const SaveWatch& before_writing)
{
    std::optional<LoadedFile> found = changed_file(target, lesson);
    if (found && settle_tried_save(lesson, *found))
        found.reset();
    const bool combined = found.has_value() || lesson.combined_untold;
    ScoreTable written = found ? merge_lesson(*found->table, lesson.added, lesson.table) : lesson.table;
    write_lesson(lesson, std::move(written), target, found.has_value(), before_writing);
    return LessonSaved{combined, target};
}

} // namespace

const mpz_class& give_points(Lesson& lesson, const Name& name, const mpz_class& points)
{
    lesson.added.add_points(name, points);
    return lesson.table.add_points(name, points);
}

LessonSaved save_lesson(Lesson& lesson, const std::string& path, const SaveWatch& before_writing)
{
    std::string target = path;
    try {
        target = follow_links(path);
        const FolderLock lock(folder_of(target));
        return save_locked(lesson, target, before_writing);
    } catch (const ScoreError& e) {
        throw e.file().empty() ? e.in_file(target) : e;
    }
}

} // namespace scores

#include "lesson_save.h"

#include "digest.h"
#include "error.h"
#include "folder_lock.h"
#include "merge.h"
#include "posix_file.h"
#include "score_stream.h"

#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace scores {

namespace {

// What stands at the target now: nothing, or what a stat says of it.
std::optional<struct stat> examine(const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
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

// The points given since the save that noted `then`.
ScoreTable added_since(const ScoreTable& added, const ScoreTable& then)
{
    ScoreTable since;
    for (const auto& [name, points] : added) {
        const mpz_class* before = then.find(name);
        since.set(name, before ? mpz_class(points - *before) : points);
    }
    return since;
}

// The file holds what a failed save wrote: that save is done. The lesson
// stands for that file from now on, with the points given since it to
// add. Returns whether that save had combined, which is still to tell.
bool take_in_the_tried_save(Lesson& lesson, LoadedFile& found)
{
    TriedSave tried = std::move(*lesson.tried);
    lesson.tried.reset();
    lesson.added = added_since(lesson.added, tried.added);
    lesson.table = merge_lesson(*found.table, lesson.added, lesson.table);
    lesson.seen = std::move(found.seen);
    return tried.combined;
}

// What the next save compares with. Where the saved file cannot be
// examined only its bytes are known: the next save then reads it.
SeenFile seen_after_save(const std::string& target, std::string digest)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        return seen_from(st, std::move(digest));
    return SeenFile{true, std::nullopt, std::move(digest)};
}

void write_lesson(Lesson& lesson, ScoreTable written, const std::string& target, bool combined)
{
    const std::string bytes = encode_score_stream(written);
    try {
        write_score_stream(bytes, target);
    } catch (const ScoreError&) {
        lesson.tried = TriedSave{digest_of(bytes), lesson.added, combined};
        throw;
    }
    lesson.table = std::move(written);
    lesson.added = ScoreTable();
    lesson.seen = seen_after_save(target, digest_of(bytes));
    lesson.tried.reset();
}

LessonSaved save_locked(Lesson& lesson, const std::string& target)
{
    std::optional<LoadedFile> found = changed_file(target, lesson);
    bool combined_before = false;
    if (found && lesson.tried && found->seen.digest == lesson.tried->digest) {
        combined_before = take_in_the_tried_save(lesson, *found);
        found.reset();
    }
    const bool combined = found.has_value() || combined_before;
    ScoreTable written = found ? merge_lesson(*found->table, lesson.added, lesson.table) : lesson.table;
    write_lesson(lesson, std::move(written), target, combined);
    return LessonSaved{combined, target};
}

} // namespace

const mpz_class& give_points(Lesson& lesson, const Name& name, const mpz_class& points)
{
    lesson.added.add_points(name, points);
    return lesson.table.add_points(name, points);
}

LessonSaved save_lesson(Lesson& lesson, const std::string& path)
{
    std::string target = path;
    try {
        target = follow_links(path);
        const FolderLock lock(folder_of(target));
        return save_locked(lesson, target);
    } catch (const ScoreError& e) {
        throw e.file().empty() ? e.in_file(target) : e;
    }
}

} // namespace scores

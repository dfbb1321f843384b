#include "lesson_save.h"

#include "error.h"
#include "folder_lock.h"
#include "merge.h"
#include "posix_file.h"
#include "seen_file.h"

#include <cerrno>
#include <sys/stat.h>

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

// The other file's scores with this lesson's added, or none where the file
// is start-up's own (one stat, no read), gone since (the window's table then
// holds more than anything on disk) or no regular file (a folder the save
// refuses, a FIFO or device it writes, never reads).
std::optional<ScoreTable> combined_with_changes(const std::string& target, const ScoreTable& table,
                                                const ScoreTable& added, const SeenFile& seen)
{
    const auto now = examine(target);
    if (!now || !S_ISREG(now->st_mode) || same_as_seen(seen, *now))
        return std::nullopt;
    const LoadedFile other = load_score_file(target);
    if (!other.table)
        return std::nullopt;
    return merge_lesson(*other.table, added, table);
}

// What the next save compares with. Where the saved file cannot be examined
// it counts as changed: the next save then reads it again, which adds
// nothing twice, since its caller starts `added` afresh.
SeenFile seen_after_save(const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        return seen_from(st);
    SeenFile unknown;
    unknown.present = true;
    return unknown;
}

// Whether the file, after a failed save, reads back as `written`: the new
// bytes took its place and only a flush after that failed. Only a regular
// file is read (a FIFO would wait for a writer); one that cannot be read
// counts as not holding it.
bool holds(const std::string& target, const ScoreTable& written)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    try {
        return read_score_file(target) == written;
    } catch (const ScoreError&) {
        return false;
    }
}

void write_lesson(const LessonSaved& saved, const ScoreTable& table, SeenFile& seen)
{
    const ScoreTable& written = saved.combined ? *saved.combined : table;
    try {
        write_score_file(written, saved.file);
    } catch (const ScoreError& e) {
        if (!holds(saved.file, written))
            throw;
        seen = seen_after_save(saved.file);
        throw UnconfirmedSave(e, saved);
    }
    seen = seen_after_save(saved.file);
}

} // namespace

LessonSaved save_lesson(const ScoreTable& table, const ScoreTable& added, SeenFile& seen,
                        const std::string& path)
{
    std::string target = path;
    try {
        target = follow_links(path);
        const FolderLock lock(folder_of(target));
        LessonSaved saved{combined_with_changes(target, table, added, seen), target};
        write_lesson(saved, table, seen);
        return saved;
    } catch (const UnconfirmedSave&) {
        throw;
    } catch (const ScoreError& e) {
        throw e.file().empty() ? e.in_file(target) : e;
    }
}

} // namespace scores

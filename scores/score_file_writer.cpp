#include "score_file.h"

#include "file_calls.h"

#include "error.h"
#include "in_place.h"
#include "new_file.h"
#include "file_io.h"
#include "replacing.h"
#include "score_stream.h"
#include "stale_saves.h"

#include <cerrno>

namespace scores {

namespace {

// Without an old file nothing is kept by writing in place: what refuses
// the new file is the save's failure, except a folder that takes no file
// of the saving name, where the file is made under its own name instead.
Replacing unless_first(Replacing step, const platform::Stat* old, Step failed, const char* what)
{
    const bool name_refused = failed == Step::create && refuses_the_saving_name(step.cause());
    if (step.needs_in_place() && !old && !name_refused)
        throw ScoreError(failed, step.cause(), what);
    return step;
}

// A first file where no file of the saving name can be made (short names
// only): created under its own name and written in place. There is no
// earlier file a failure could spoil.
void create_in_place(const std::string& target, std::string_view bytes)
{
    const int fd = platform::open(target, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        throw ScoreError(Step::create, errno, "cannot create the file");
    platform::close(fd);
    write_in_place(target, bytes);
    sync_folder_of(target);
}

// The new stream goes to a new file beside the target, flushed to disk and
// renamed over the target, and the folder is flushed after the rename: a
// failed or interrupted save leaves the earlier file whole. With an old
// file, each step may find that only writing in place keeps what the old
// file has (and the old file is still as it was then).
Replacing replace_file(const std::string& target, std::string_view bytes, const platform::Stat* old)
{
    NewFile file;
    Replacing step = unless_first(file.create_beside(target, old ? 0600 : 0666), old, Step::create,
                                  "cannot create a new file beside it");
    if (!step.needs_in_place() && old)
        step = file.take_attributes_of(target, *old);
    if (step.needs_in_place())
        return step;
    file.write_durably(bytes);
    step = unless_first(file.rename_over(target), old, Step::rename, "cannot replace the file");
    if (step.needs_in_place())
        return step;
    sync_folder_of(target);
    remove_stale_saves(target);
    return step;
}

// A rename gives the file a new inode: a second hard link would keep the
// old content. A target that is no regular file is never replaced.
Replacing replace_existing(const std::string& target, std::string_view bytes, const platform::Stat& old)
{
    if (!S_ISREG(old.st_mode) || old.st_nlink > 1)
        return Replacing::in_place_instead(0);
    return replace_file(target, bytes, &old);
}

void write_bytes(const std::string& target, std::string_view bytes)
{
    platform::Stat st {};
    if (platform::lstat(target, st) != 0) {
        if (errno != ENOENT)
            throw ScoreError(Step::check_target, errno, "cannot examine it");
        if (replace_file(target, bytes, nullptr).needs_in_place())
            create_in_place(target, bytes);
        return;
    }
    if (S_ISDIR(st.st_mode))
        throw ScoreError(Step::check_target, EISDIR, "cannot write");
    if (S_ISREG(st.st_mode) && platform::access_for_writing(target) != 0)
        throw ScoreError(Step::check_target, errno, "the file is not writable");
    if (replace_existing(target, bytes, st).needs_in_place())
        write_in_place(target, bytes);
}

} // namespace

void write_score_file(const ScoreTable& table, const std::string& path)
{
    write_score_stream(encode_score_stream(table), path);
}

void write_score_stream(std::string_view bytes, const std::string& path)
{
    try {
        write_bytes(follow_links(path), bytes);
    } catch (const ScoreError& e) {
        throw e.in_file(path);
    }
}

} // namespace scores

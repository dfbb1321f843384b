#include "score_file.h"

#include "error.h"
#include "in_place.h"
#include "new_file.h"
#include "posix_file.h"
#include "score_stream.h"
#include "stale_saves.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace scores {

namespace {

// A rename gives the file a new inode: a second hard link would keep the
// old content and an ACL would be gone. Such a file is written in place.
bool rename_would_lose_something(const std::string& target, const struct stat& old)
{
    return old.st_nlink > 1 || ::getxattr(target.c_str(), "system.posix_acl_access", nullptr, 0) >= 0;
}

// The new stream goes to a new file beside the target, flushed to disk and
// renamed over the target, and the folder is flushed after the rename: a
// failed or interrupted save leaves the earlier file whole. Returns false
// where only writing in place can keep the old file's owner, group or
// place (and the old file is still as it was).
bool replace_file(const std::string& target, std::string_view bytes, const struct stat* old)
{
    NewFile file = NewFile::beside(target, old ? 0600 : 0666);
    if (!file.is_open() && old)
        return false;
    if (!file.is_open())
        throw ScoreError(Step::create, file.refusal(), "cannot create a new file beside it");
    if (old && !file.take_attributes_of(*old))
        return false;
    file.write_durably(bytes);
    if (const int refused = file.rename_over(target)) {
        if (old)
            return false;
        throw ScoreError(Step::rename, refused, "cannot replace the file");
    }
    sync_folder_of(target);
    remove_stale_saves(target);
    return true;
}

void write_bytes(const std::string& target, std::string_view bytes)
{
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno != ENOENT)
            throw ScoreError(Step::check_target, errno, "cannot examine it");
        replace_file(target, bytes, nullptr);
        return;
    }
    if (S_ISDIR(st.st_mode))
        throw ScoreError(Step::check_target, EISDIR, "cannot write");
    if (S_ISREG(st.st_mode) && ::access(target.c_str(), W_OK) != 0)
        throw ScoreError(Step::check_target, errno, "the file is not writable");
    if (!S_ISREG(st.st_mode) || rename_would_lose_something(target, st) || !replace_file(target, bytes, &st))
        write_in_place(target, bytes);
}

} // namespace

void write_score_file(const ScoreTable& table, const std::string& path)
{
    const std::string bytes = encode_score_stream(table);
    try {
        write_bytes(follow_links(path), bytes);
    } catch (const ScoreError& e) {
        throw e.in_file(path);
    }
}

} // namespace scores

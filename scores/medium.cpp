#include "medium.h"

#include "error.h"
#include "posix_file.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/statfs.h>

namespace scores {

namespace {

// The topmost folder above `folder` (itself included) that is on `device`.
std::string mount_point_of(std::string folder, dev_t device)
{
    while (folder != "/") {
        const std::string up = folder_of(folder);
        struct stat st {};
        if (::stat(up.c_str(), &st) != 0 || st.st_dev != device)
            break;
        folder = up;
    }
    return folder;
}

bool still_mounted(const Medium& then)
{
    const std::optional<Medium> now = medium_of(then.mount_point);
    return now && now->mount_point == then.mount_point;
}

} // namespace

std::optional<Medium> medium_of(const std::string& folder)
{
    struct stat st {};
    struct statfs fs {};
    if (::stat(folder.c_str(), &st) != 0 || ::statfs(folder.c_str(), &fs) != 0)
        return std::nullopt;
    return Medium{st.st_dev, mount_point_of(folder, st.st_dev), long(fs.f_type)};
}

void expect_on_medium(const Medium& then, const std::string& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        const int error = errno;
        if (!still_mounted(then))
            throw ScoreError(Step::check_target, ENODEV, "nothing is mounted at " + then.mount_point + " any more");
        throw ScoreError(Step::check_target, error, "cannot examine its folder");
    }
    if (st.st_dev == then.device)
        return;
    const std::optional<Medium> now = medium_of(folder);
    if (now && now->mount_point == then.mount_point && now->kind == then.kind)
        return;
    if (!still_mounted(then))
        throw ScoreError(Step::check_target, ENODEV,
                         "nothing is mounted at " + then.mount_point + " any more: the folder is the computer's own");
    throw ScoreError(Step::check_target, ENODEV, "another disk stands at " + then.mount_point);
}

} // namespace scores

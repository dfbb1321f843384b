/*
 * Records which mounted disk a folder lies on and later checks that the same disk still stands
 * there. medium_of notes the folder's device number, the topmost folder above it on that device,
 * taken as its mount point, and the file system kind. expect_on_medium compares a later stat with
 * that record. It throws ScoreError of Step::check_target with ENODEV where the disk is gone or
 * another one stands at the mount point.
 */
#include "medium.h"

#include "file_calls.h"

#include "error.h"
#include "file_io.h"

#include <cerrno>

namespace scores {

namespace {

// The topmost folder above `folder` (itself included) that is on `device`.
std::string mount_point_of(std::string folder, std::uint64_t device)
{
    // Climbs while the parent is on the same device, stopping at the root, at a folder that is its
    // own parent, or at a parent that cannot be examined. With /media on another device,
    // /media/stick/class gives /media/stick.
    for (;;) {
        const std::string up = folder_of(folder);
        if (up == folder || folder == "/")
            break;
        platform::Stat st {};
        if (platform::stat(up, st) != 0 || st.st_dev != device)
            break;
        folder = up;
    }
    return folder;
}

bool still_mounted(const Medium& then)
{
    const std::optional<Medium> now = medium_of(then.mount_point);
    // The mount point counts as still mounted only while it is the topmost folder of its own
    // device, not a plain folder of the disk above it.
    return now && now->mount_point == then.mount_point;
}

} // namespace

std::optional<Medium> medium_of(const std::string& folder)
{
    platform::Stat st {};
    if (platform::stat(folder, st) != 0)
        return std::nullopt;
    const std::optional<long> kind = platform::file_system_kind(folder);
    if (!kind)
        return std::nullopt;
    return Medium{std::uint64_t(st.st_dev), mount_point_of(folder, st.st_dev), *kind};
}

void expect_on_medium(const Medium& then, const std::string& folder)
{
    platform::Stat st {};
    if (platform::stat(folder, st) != 0) {
        const int error = errno;
        if (!still_mounted(then))
            throw ScoreError(Step::check_target, ENODEV, "nothing is mounted at " + then.mount_point + " any more");
        throw ScoreError(Step::check_target, error, "cannot examine its folder");
    }
    if (st.st_dev == then.device)
        return;
    const std::optional<Medium> now = medium_of(folder);
    // A changed device number alone need not mean another disk: unless device_is_the_volume, the
    // same mount point and kind count as the same disk.
    if (!platform::device_is_the_volume && now && now->mount_point == then.mount_point && now->kind == then.kind)
        return;
    // Where the mount point now belongs to the disk above it, the folder stands on the computer's
    // own disk.
    if (!still_mounted(then))
        throw ScoreError(Step::check_target, ENODEV,
                         "nothing is mounted at " + then.mount_point + " any more: the folder is the computer's own");
    throw ScoreError(Step::check_target, ENODEV, "another disk stands at " + then.mount_point);
}

} // namespace scores

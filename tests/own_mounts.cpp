/*
 * Unshares the mount namespace, then marks every mount under / recursively private, so later
 * mounts do not propagate back to other namespaces.
 */
#include "own_mounts.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace testing_support {

void keep_mounts_to_ourselves()
{
    if (::geteuid() != 0)
        return;
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        std::cerr << "the mounts stay visible to other processes: " << std::strerror(errno) << '\n';
}

} // namespace testing_support

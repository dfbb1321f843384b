// The suite's entry: as root it runs in a mount namespace of its own, so
// that no other process sees the sticks it mounts, and a run killed at its
// time limit leaves no mount behind in anyone else's view.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace {

void keep_mounts_to_ourselves()
{
    if (::geteuid() != 0)
        return;
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        std::cerr << "the mounts stay visible to other processes: " << std::strerror(errno) << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    keep_mounts_to_ourselves();
    return RUN_ALL_TESTS();
}

// The entry of the test programs that mount (small tmpfs disks, sticks):
// as root they run in a mount namespace of their own, so that a run killed
// at its time limit leaves no mount behind.
#include "own_mounts.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing_support::keep_mounts_to_ourselves();
    return RUN_ALL_TESTS();
}

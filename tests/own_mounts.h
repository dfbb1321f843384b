#pragma once

namespace testing_support {

// As root, the calling process (and what it starts) from now on mounts in
// a mount namespace of its own: no other process sees what it mounts, and
// a run killed at its time limit leaves no mount behind in anyone else's
// view. Elsewhere, and where the system refuses, nothing changes (said on
// standard error).
void keep_mounts_to_ourselves();

} // namespace testing_support

#pragma once

#include <optional>
#include <string>
#include <cstdint>

namespace scores {

// The disk, stick or network folder a folder sits on, as start-up saw it:
// enough for a save to tell the stick put back at its place from the
// computer's own folder that a pulled-out stick leaves at that place.
struct Medium {
    std::uint64_t device = 0;  // a stat's device: on Windows the volume's serial number
    std::string mount_point;  // the topmost folder above it on that device
    long kind = 0;            // the file system's type (statfs)
};

// The medium of the folder at the absolute path `folder`; none where it
// cannot be examined.
std::optional<Medium> medium_of(const std::string& folder);

// Checks that the folder at the absolute path `folder` is on `then`: the
// same device, or a file system of the same kind mounted at the same place
// (the stick put back, which the system gives a new device). Throws
// ScoreError of Step::check_target: ENODEV where nothing is mounted at that
// place any more (a stick pulled out: what stands there is the computer's
// own folder) or another disk stands there; the errno of the stat where
// the folder cannot be examined.
void expect_on_medium(const Medium& then, const std::string& folder);

} // namespace scores

#pragma once

// A names file read in a child process of the test, measured: what a
// reading holds shows in the child's peak resident memory.
#include <QStringList>

#include <string>

namespace names_testing {

struct ChildRead {
    QStringList faults;
    long peak_kib = 0;
};

// The faults of read_names_file(path) as the file `shown_as`, and the
// child's peak (the kernel's high-water mark, as reported to the parent).
ChildRead read_in_child(const std::string& path, const std::string& shown_as);

// What a child of this process holds before it reads anything (all that
// this process holds at the moment, freed memory the sanitizers keep
// included): the peak of a child that reads a small names file.
long own_peak_kib();

// What a hostile file may cost beyond that.
constexpr long memory_bound_kib = 64 * 1024;

} // namespace names_testing

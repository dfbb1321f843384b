#pragma once

#include "file_io.h"

#include <string>

namespace scores {

// An exclusive lock on a folder, held while the object lives. Copies of the
// program that save into one folder take it in turn: the score file itself
// cannot carry the lock, since every save through a rename gives it a new
// inode. A lock another copy holds is waited for, a few seconds at most.
//
// Throws ScoreError of Step::check_target with the errno where the folder
// cannot be opened (ENOENT: a stick that is not plugged in) or the lock is
// still held by another process at the end of the wait (EWOULDBLOCK). A
// folder this user may not open, or on a file system that keeps no locks,
// is used unlocked.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder);

private:
    FileDescriptor folder_;
};

} // namespace scores

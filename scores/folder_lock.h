#pragma once

#include "posix_file.h"

#include <string>

namespace scores {

// An exclusive lock on a folder, held while the object lives. Copies of the
// program that save into one folder take it in turn: the score file itself
// cannot carry the lock, since every save through a rename gives it a new
// inode. A lock another copy holds is waited for, a few seconds at most.
//
// Throws ScoreError of Step::check_target with the errno where the folder
// cannot be opened (ENOENT: a stick that is not plugged in) or the lock is
// still held by another process at the end of the wait (EWOULDBLOCK).
class FolderLock {
public:
    explicit FolderLock(const std::string& folder);

    // False where the folder could be used but not locked (see the .cpp).
    bool held() const { return held_; }

private:
    FileDescriptor folder_;
    bool held_ = false;
};

} // namespace scores

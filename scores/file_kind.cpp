/*
 * Names an entry's type from its stat mode for messages; the first test that matches decides, and
 * any other mode gets a generic phrase.
 */
#include "file_kind.h"

#include "file_calls.h"

namespace scores {

const char* file_kind(unsigned mode)
{
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "an entry of unknown type";
}

} // namespace scores

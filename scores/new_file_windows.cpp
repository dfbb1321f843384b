#include "new_file.h"

#include <cerrno>

// Windows gives a file no name later and keeps no modes: a new file takes
// its folder's inherited permissions, as the old one did, and a read-only
// score file was refused before the save began.

namespace scores {

int NewFile::open_anonymous(const std::string&, mode_t)
{
    errno = ENOSYS;
    return -1;
}

Replacing NewFile::take_attributes_of(const std::string&, const platform::Stat&)
{
    return Replacing::went_through();
}

void NewFile::give_name(const std::string&)
{
    throw ScoreError(Step::rename, ENOSYS, "cannot give the new file a name");
}

} // namespace scores

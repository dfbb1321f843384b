#include "seen_file.h"

namespace scores {

SeenFile seen_from(const struct stat& st)
{
    return SeenFile{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

bool same_as_seen(const SeenFile& seen, const struct stat& st)
{
    return seen.present && seen.device == st.st_dev && seen.inode == st.st_ino && seen.size == st.st_size &&
           seen.modified.tv_sec == st.st_mtim.tv_sec && seen.modified.tv_nsec == st.st_mtim.tv_nsec;
}

} // namespace scores

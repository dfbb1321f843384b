/*
 * Builds the remembered record of a score file from a stat and a digest, and tells whether a later
 * file is unchanged, by its stat or by its bytes.
 */
#include "seen_file.h"

#include <utility>

namespace scores {

SeenFile seen_from(const platform::Stat& st, std::string digest)
{
    return SeenFile{true, FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim}, std::move(digest)};
}

bool same_as_seen(const SeenFile& seen, const platform::Stat& st)
{
    // With no identity the stat test always fails, and only the digest can decide.
    if (!seen.present || !seen.identity)
        return false;
    const FileIdentity& id = *seen.identity;
    return id.device == st.st_dev && id.inode == st.st_ino && id.size == st.st_size &&
           id.modified.tv_sec == st.st_mtim.tv_sec && id.modified.tv_nsec == st.st_mtim.tv_nsec;
}

bool same_bytes(const SeenFile& seen, const SeenFile& found)
{
    return seen.present && found.present && seen.digest == found.digest;
}

} // namespace scores

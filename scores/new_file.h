#pragma once

#include "posix_file.h"

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace scores {

// The file a save writes beside the score file and then renames over it.
// It is created without a name where the file system allows (O_TMPFILE),
// so a save killed while writing leaves nothing; elsewhere under a saving
// name at once. Either way it is locked from its first moment until the
// save ends; a name it still holds when the save fails goes too.
class NewFile {
public:
    // Creates the file in the folder of `target` with `mode`: 0600 to take
    // an old file's bits later, so that nobody else opens it meanwhile;
    // 0666 for a first file, which then gets what a plain creation gives
    // (the umask, or the folder's default ACL). When the folder refuses a
    // new file (EACCES, EPERM, EROFS), returns one that is not open and
    // carries the errno; other failures throw ScoreError of Step::create.
    static NewFile beside(const std::string& target, mode_t mode);

    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&&) = delete;
    ~NewFile();

    bool is_open() const { return fd_.get() >= 0; }
    int refusal() const { return refusal_; }

    // Gives the new file the old one's owner, group and permission bits.
    // False when the owner or group cannot be given (this user may not),
    // which a rename would lose.
    bool take_attributes_of(const struct stat& old);

    // Writes, flushes to disk and checks the close: every failure that
    // would lose the bytes shows before the file takes the target's place.
    void write_durably(std::string_view bytes);

    // Renames the file over `target`. Returns 0, or the errno when the
    // folder refuses the rename (EPERM, EACCES: a sticky folder); other
    // failures throw ScoreError of Step::rename.
    int rename_over(const std::string& target);

private:
    NewFile(int fd, std::string name, int refusal);
    void give_name(const std::string& target);

    FileDescriptor fd_;
    std::string name_;  // empty while the file has no name
    int refusal_ = 0;
};

} // namespace scores

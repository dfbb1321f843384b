#pragma once

#include <string>

namespace file_systems {

// A fresh folder in $TMPDIR (or /tmp) that holds a test's images, keys,
// logs and mount points. At the end it is removed without crossing into
// another file system, so that a mount still standing there is never
// emptied.
class BenchFolder {
public:
    BenchFolder();
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // A new folder of that name inside.
    std::string folder(const std::string& name) const;

private:
    std::string path_;
};

// Removes a folder and what it holds, but nothing on another file system
// mounted inside it.
void remove_within_file_system(const std::string& path);

} // namespace file_systems

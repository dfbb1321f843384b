/*
 * Makes a unique folder under $TMPDIR, or under /tmp when it is unset or empty, by letting mkdtemp
 * fill in the pattern's trailing X characters. It removes the folder with a depth-first walk that
 * neither follows links nor leaves the folder's file system.
 */
#include "bench_folder.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace file_systems {

namespace {

int remove_entry(const char* path, const struct stat*, int, FTW*)
{
    // Failures are ignored so that the walk goes on. A folder that still holds a mount then stays
    // behind instead of stopping the removal.
    static_cast<void>(::remove(path));
    return 0;
}

} // namespace

BenchFolder::BenchFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/chengzhang-fs-XXXXXX";
    // mkdtemp rewrites the name in place, so it needs a writable, null-terminated buffer rather
    // than the string's own data.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("cannot make a folder " + pattern + ": " + std::strerror(errno));
    path_ = name.data();
}

void remove_within_file_system(const std::string& path)
{
    ::nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
}

BenchFolder::~BenchFolder()
{
    remove_within_file_system(path_);
}

std::string BenchFolder::folder(const std::string& name) const
{
    const std::string path = file(name);
    if (::mkdir(path.c_str(), 0755) != 0)
        throw std::runtime_error("cannot make " + path + ": " + std::strerror(errno));
    return path;
}

} // namespace file_systems

#pragma once

// What a test program needs that stands in front of the C library's own
// system calls (open, write, fsync, flock ...) to watch or fail a save.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace testing_support {

// The C library's own `name`, behind the one the test program defines.
template <class Function>
Function real_call(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

inline bool is_folder(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether open's `flags` make a file, and so come with a mode.
constexpr bool creates_file(int flags)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
}

} // namespace testing_support

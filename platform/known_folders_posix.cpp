/*
 * Finds the running program's path by resolving the /proc/self/exe link; empty when that fails.
 */
#include "known_folders.h"

#include <cstdlib>
#include <memory>

namespace platform {

std::string program_file()
{
    const std::unique_ptr<char, void (*)(void*)> path(::realpath("/proc/self/exe", nullptr), std::free);
    return path ? std::string(path.get()) : std::string();
}

} // namespace platform

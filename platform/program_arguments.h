#pragma once

// The program's arguments as UTF-8, whatever the system: Windows hands a
// narrow main() its arguments in the ANSI code page, which has no room for
// a folder name in another script; the wide command line has.

#include <string>
#include <vector>

namespace platform {

std::vector<std::string> utf8_arguments(int argc, char** argv);

// A path for a C library that opens files by narrow name (fopen): the
// UTF-8 path itself on Linux; on Windows the path in the system's code
// page where that holds every character (a Chinese path on a Chinese
// Windows), else its short 8.3 form; empty where neither exists.
std::string narrow_path(const std::string& utf8);

// Pointers into `arguments`, for code that takes argc and argv, ending in
// a null pointer as argv does.
std::vector<char*> argument_pointers(std::vector<std::string>& arguments);

} // namespace platform

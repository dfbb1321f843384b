#include "program_arguments.h"

#ifdef _WIN32
#include "wide_text.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>
#endif

namespace platform {

#ifdef _WIN32
std::vector<std::string> utf8_arguments(int, char**)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; wide && i < count; ++i)
        arguments.push_back(utf8_text(wide[i]));
    LocalFree(wide);
    return arguments;
}
#else
std::vector<std::string> utf8_arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}
#endif

std::vector<char*> argument_pointers(std::vector<std::string>& arguments)
{
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace platform

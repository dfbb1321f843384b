/*
 * Windows puts standard output's C stream into binary mode and asks whether standard error is a
 * console; elsewhere the mode needs no change and isatty answers.
 */
#include "standard_streams.h"

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace platform {

#ifdef _WIN32
void binary_standard_output()
{
    _setmode(_fileno(stdout), _O_BINARY);
}

bool error_output_is_read()
{
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console handle, so a pipe, file or NUL answers false.
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode);
}
#else
void binary_standard_output() {}

bool error_output_is_read()
{
    return ::isatty(STDERR_FILENO);
}
#endif

} // namespace platform

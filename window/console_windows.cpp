#include "console.h"

#include "wide_text.h"

#include <stdexcept>
#include <string>
#include <windows.h>

namespace classroom {

namespace {

// A program of the Windows desktop has no standard output or error unless
// it was started with them redirected: what goes there is then dropped.
HANDLE handle_or_none(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// A console shows text in its own code page: it is given the UTF-16 of
// the UTF-8 bytes, which a pipe or a file takes as they are.
DWORD write_to_console(HANDLE console, std::string_view bytes)
{
    const std::wstring wide = platform::wide_text(std::string(bytes));
    DWORD done = 0;
    return WriteConsoleW(console, wide.data(), DWORD(wide.size()), &done, nullptr) ? 0 : GetLastError();
}

// GetLastError of the write that failed, or 0.
DWORD write_whole(HANDLE handle, std::string_view bytes)
{
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode))
        return write_to_console(handle, bytes);
    while (!bytes.empty()) {
        DWORD done = 0;
        const DWORD asked = bytes.size() > 0x40000000 ? 0x40000000 : DWORD(bytes.size());
        if (!WriteFile(handle, bytes.data(), asked, &done, nullptr))
            return GetLastError();
        bytes.remove_prefix(done);
    }
    return 0;
}

} // namespace

void prepare_standard_streams() {}

void write_listing(std::string_view line)
{
    const HANDLE out = handle_or_none(STD_OUTPUT_HANDLE);
    if (!out)
        return;
    if (const DWORD error = write_whole(out, line))
        throw std::runtime_error("cannot write the listing to standard output: Windows error " +
                                 std::to_string(error));
}

void report(std::string_view line)
{
    if (const HANDLE err = handle_or_none(STD_ERROR_HANDLE))
        write_whole(err, std::string(line) + '\n');
}

} // namespace classroom

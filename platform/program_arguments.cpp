/*
 * Gives the program UTF-8 arguments and paths a narrow C library can open; on Windows both come
 * from wide text, elsewhere the bytes pass through unchanged.
 */
#include "program_arguments.h"

#ifdef _WIN32
#include "wide_text.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>
#endif

namespace platform {

#ifdef _WIN32
// argc and argv are ignored: the wide command line is parsed again, and a failed parse gives an
// empty list.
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

#ifdef _WIN32
namespace {

// `wide` in the ANSI code page, or empty where a character has no place there.
std::string in_code_page(const std::wstring& wide)
{
    // WC_NO_BEST_FIT_CHARS makes a character with no exact match set `lost` instead of turning
    // into a lookalike that would name another file; the first call only measures.
    BOOL lost = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), nullptr, 0,
                                           nullptr, &lost);
    // An empty `wide` also measures as zero, so it comes back empty.
    if (length <= 0 || lost)
        return {};
    std::string narrow(std::size_t(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), narrow.data(), length, nullptr,
                        &lost);
    // The second call is checked again, since only its flag describes the bytes it wrote.
    return lost ? std::string() : narrow;
}

} // namespace

std::string narrow_path(const std::string& utf8)
{
    const std::wstring wide = wide_path(utf8);
    if (std::string narrow = in_code_page(wide); !narrow.empty())
        return narrow;
    // 32768 characters is the longest path the wide calls accept; an answer at that size or above
    // means the short form did not fit.
    std::wstring short_form(32768, L'\0');
    const DWORD length = GetShortPathNameW(wide.c_str(), short_form.data(), DWORD(short_form.size()));
    if (length == 0 || length >= short_form.size())
        return {};
    // A short form that still holds characters outside the code page, as where a volume keeps no
    // 8.3 names, is refused again by in_code_page and comes back empty.
    short_form.resize(length);
    return in_code_page(short_form);
}
#else
std::string narrow_path(const std::string& utf8)
{
    return utf8;
}
#endif

// The pointers point into the strings themselves, so they hold only while `arguments` and its
// strings are left unchanged; the final null is not counted in argc.
std::vector<char*> argument_pointers(std::vector<std::string>& arguments)
{
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace platform

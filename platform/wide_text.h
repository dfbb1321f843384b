#pragma once

// UTF-8 and the UTF-16 of Windows' wide calls, and the errno a Windows
// error stands for.

#include <string>

namespace platform {

// A path in the wide calls' form: UTF-16, "\" between folders.
std::wstring wide_path(const std::string& utf8);
std::wstring wide_text(const std::string& utf8);
std::string utf8_text(const std::wstring& wide);
// A path from the wide calls in the program's form: UTF-8, "/" between folders.
std::string utf8_path(const std::wstring& wide);

// The errno nearest to a Windows error code (GetLastError), so that the
// program words a failure the same on both systems.
int errno_of(unsigned long windows_error);
// Sets errno from GetLastError and returns -1, for the POSIX-style answers.
int failed();

} // namespace platform

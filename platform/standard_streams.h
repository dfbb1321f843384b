#pragma once

namespace platform {

// Standard output taken byte for byte: Windows' C library would write
// "\r\n" for every "\n" byte of a binary answer.
void binary_standard_output();

// Whether standard error is a terminal someone reads: a tty on Linux, a
// console on Windows (not a pipe, a file, or NUL).
bool error_output_is_read();

} // namespace platform

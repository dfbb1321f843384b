#pragma once

#include <string_view>

namespace classroom {

// Descriptors 0 to 2 that the process was started without are opened on
// /dev/null, so that no file the program opens later takes their place and
// receives what was meant for standard output. A write to a pipe whose
// reader has gone then fails with an error instead of a signal.
void prepare_standard_streams();

// Writes a listing to standard output at once, unbuffered. Throws
// std::runtime_error with the system's text when it is not all taken.
void write_listing(std::string_view line);

// One line on standard error; a failing standard error is ignored.
void report(std::string_view line);

} // namespace classroom

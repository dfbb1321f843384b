#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scores {

// A student name: a sequence of Unicode code points, compared exactly.
// Lone surrogate code points are allowed; they come from and go to the
// score file as their 3-byte UTF-8 groups.
using Name = std::u32string;

// Appends the UTF-8 of the name, each surrogate code point as its 3-byte
// group.
void append_utf8(std::string& out, std::u32string_view name);
// The same, when the caller already knows utf8_length(name).
void append_utf8(std::string& out, std::u32string_view name, std::size_t length);

// Byte length of the name's UTF-8, without building it.
std::size_t utf8_length(std::u32string_view name);

// Decodes UTF-8 (surrogate groups accepted) into `out`. Returns npos on
// success, or the index of the first byte that is not part of a valid
// sequence; `out` is then unspecified.
std::size_t decode_utf8(std::string_view bytes, Name& out);

} // namespace scores

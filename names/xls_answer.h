#pragma once

// The answer the .xls helper writes on its standard output, and the names
// reader parses: framed records, numbers little-endian, texts as UTF-8 with
// their length before them. Without Qt, for the helper.
//
//   "chengzhang-xls 1\n"
//   'S' u32 sheets, u32 hidden, u32 index, u32 length, name
//                                         how many sheets, the one read
//   'C' u32 row, u32 column, u8 number, u32 length, text    each filled cell
//   'F' u8 fault, u8 cause, i32 code      instead of the sheet, or after cells
//
// The index counts from 0; the sheet read is the first visible one (the
// first of all when none is, or the states cannot be read).
//   'E'                                   the end: nothing follows
#include <cstdint>
#include <string_view>

namespace names::xls_answer {

constexpr std::string_view magic = "chengzhang-xls 1\n";

enum Tag : char { sheet = 'S', cell = 'C', fault = 'F', end = 'E' };

// What could not be done.
enum class Fault : std::uint8_t {
    open = 1,
    password,
    no_sheet,
    select,
    dimensions,
    too_large,
    too_much_text,
};

// Why, as libfreexl said it.
enum class Cause : std::uint8_t {
    none,
    not_found,
    charset,
    memory,
    not_xls,
    other,   // the library's code says which
};

// The program's file name, in the package's library folder.
constexpr std::string_view helper_name = "chengzhang-xls-reader";

} // namespace names::xls_answer

#pragma once

#include "name.h"
#include "score_table.h"

#include <gmpxx.h>

#include <string>
#include <string_view>

namespace scores {

// "-" for a negative score, then the digits without leading zeros.
std::string decimal_form(const mpz_class& score);

// Whether the listings show `c` as it is: false for controls, format and
// unassigned characters and every separator but the ordinary blank.
bool is_printable(char32_t c);

// The name between quotes, with backslash escapes for quotes, backslashes,
// controls and characters that are not printable. Always valid UTF-8 on
// one line.
std::string quoted_form(std::u32string_view name);

// "{'abc': 0, 'xy': 12}" and its line end.
std::string table_listing(const ScoreTable& table);

// "['abc', 'xy'] [0, 12]" and its line end.
std::string chart_listing(const ScoreTable& table);

} // namespace scores

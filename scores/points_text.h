#pragma once

#include <gmpxx.h>

#include <stdexcept>
#include <string_view>

namespace scores {

// A points text that is not a whole number; what() says why.
class RejectedPoints : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The points typed by the teacher: white space, at most one ASCII sign
// directly before the digits, decimal digits of any script (general
// category Nd) with single underscores between digits, white space. No
// bound on the number of digits. Throws RejectedPoints otherwise.
mpz_class points_from_text(std::u32string_view text);

} // namespace scores

/*
 * Parses the teacher's points text into a GMP integer by rebuilding it as an ASCII decimal string.
 * It accepts leading white space, an optional sign, digits of any script mapped through
 * QChar::digitValue, single underscores (which are dropped) and trailing white space. Any other
 * shape throws RejectedPoints with a reason.
 */
#include "points_text.h"

#include "unicode.h"

#include <QChar>

#include <cstdio>
#include <string>

namespace scores {

namespace {

bool is_digit(char32_t c)
{
    return QChar::category(c) == QChar::Number_DecimalDigit;
}

std::string describe(char32_t c, std::size_t position)
{
    char text[64];
    std::snprintf(text, sizeof text, "U+%04X at position %zu", unsigned(c), position);
    return text;
}

[[noreturn]] void reject(const std::string& why)
{
    throw RejectedPoints(why);
}

} // namespace

mpz_class points_from_text(std::u32string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && is_white_space(text[i]))
        ++i;
    const bool negative = i < n && text[i] == U'-';
    if (i < n && (text[i] == U'+' || text[i] == U'-'))
        ++i;
    // Nothing follows the white space and sign: "  -" reads as a sign without digits, "" or "   "
    // as no digits.
    if (i == n)
        reject(i == 0 || !(text[i - 1] == U'+' || text[i - 1] == U'-') ? "no digits" : "a sign without digits");
    if (!is_digit(text[i]))
        reject(text[i] == U'_' ? "an underscore must stand between two digits"
                               : "expected a digit, found " + describe(text[i], i));

    std::string digits;
    digits.reserve(n - i + 1);
    if (negative)
        digits += '-';
    for (; i < n; ++i) {
        if (is_digit(text[i])) {
            digits += char('0' + QChar::digitValue(text[i]));
        } else if (text[i] == U'_') {
            // A digit always stands before this underscore, so checking the next character
            // suffices; "1__2" fails at its first underscore.
            if (i + 1 == n || !is_digit(text[i + 1]))
                reject("an underscore must stand between two digits");
        } else {
            break;
        }
    }
    while (i < n && is_white_space(text[i]))
        ++i;
    if (i != n)
        reject("unexpected " + describe(text[i], i));
    return mpz_class(digits, 10);
}

} // namespace scores

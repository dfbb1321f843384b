// libFuzzer target for the points text: the conversion must accept exactly
// what a slow reference accepts, with the same value.
#include "points_text.h"
#include "unicode.h"

#include <QChar>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Each 3 input bytes make one code point, so that every plane, surrogates
// and unassigned code points included, can turn up.
std::u32string code_points(const std::uint8_t* data, std::size_t size)
{
    std::u32string text;
    for (std::size_t i = 0; i + 2 < size; i += 3)
        text += char32_t(((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]) % 0x110000);
    return text;
}

// The grammar read the long way: trim white space, one sign, then digits
// with single underscores between them, valued digit by digit.
std::optional<mpz_class> reference(std::u32string text)
{
    while (!text.empty() && scores::is_white_space(text.front()))
        text.erase(0, 1);
    while (!text.empty() && scores::is_white_space(text.back()))
        text.pop_back();
    bool negative = false;
    if (!text.empty() && (text[0] == U'+' || text[0] == U'-')) {
        negative = text[0] == U'-';
        text.erase(0, 1);
    }
    if (text.empty())
        return std::nullopt;
    mpz_class value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'_') {
            const bool between = i > 0 && i + 1 < text.size() && text[i - 1] != U'_' && text[i + 1] != U'_';
            if (!between)
                return std::nullopt;
            continue;
        }
        if (QChar::category(c) != QChar::Number_DecimalDigit)
            return std::nullopt;
        value = value * 10 + QChar::digitValue(c);
    }
    return negative ? mpz_class(-value) : value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u32string text = code_points(data, size);
    std::optional<mpz_class> got;
    try {
        got = scores::points_from_text(text);
    } catch (const scores::RejectedPoints&) {
    }
    const std::optional<mpz_class> expected = reference(text);
    if (got.has_value() != expected.has_value() || (got && *got != *expected))
        std::abort();
    if (got && mpz_class(got->get_str(10), 10) != *got)
        std::abort();
    return 0;
}

/*
 * Pins down what scores::points_from_text accepts and how it refuses. It must turn a decimal
 * integer, written in digits of any script, into an mpz_class. The integer may have one optional
 * sign, single underscores between digits, and Unicode space around it. Any other text throws
 * RejectedPoints, whose what() text names the cause and a code-point position. quoted_form only
 * labels failing cases.
 */
#include "listing.h"
#include "points_text.h"

#include <gtest/gtest.h>


using scores::points_from_text;
using scores::RejectedPoints;

TEST(PointsText, AcceptsDecimalNumbersOfEveryScript)
{
    // Covers signed zeros, leading zeros, underscores, wide Unicode space around the number,
    // fullwidth, Arabic-Indic and Devanagari digits mixed in one number, and a value far past 64
    // bits.
    const std::vector<std::pair<std::u32string, mpz_class>> cases = {
        {U"5", 5},
        {U"-8", -8},
        {U"+12", 12},
        {U"0", 0},
        {U"-0", 0},
        {U"+0", 0},
        {U"000", 0},
        {U"007", 7},
        {U"1_000", 1000},
        {U"1_2_3", 123},
        {U" \t12\t ", 12},
        {U"\u3000\u00a0\u2000\u200a\u2028\u2029\u202f\u205f\u1680\u0085\v\f\r\n7\u3000", 7},
        {U"\uff15", 5},
        {U"-\uff11\uff10", -10},
        {U"\u0663\u0664", 34},
        {U"1\u0662\u0969\uff14", 1234},
        {U"\U0001D7D9", 1},
        {U"99999999999999999999999999999", mpz_class("99999999999999999999999999999")},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(points_from_text(text), value) << scores::quoted_form(text);
}

TEST(PointsText, RejectsEverythingElse)
{
    // Must fail: doubled, trailing or lone signs, inner space, points, exponents, commas,
    // misplaced underscores, non-ASCII sign characters, digit-like symbols, Han numerals, control
    // and format characters, and an embedded NUL.
    const std::vector<std::u32string> cases = {
        U"", U" ", U"\t\n", U"+", U"-", U"- 5", U"+-5", U"--5", U"++5", U"5-", U"1 2",
        U"1.5", U"1e3", U"1,000", U"0x10", U"_1", U"1_", U"1__0", U"+_1",
        U"\uff0b5", U"\uff0d5", U"\u22125", U"\u00b2", U"\u2460", U"\u4e00", U"\u4e94",
        U"\u2155", U"\u216b", U"5\u001c", U"\u001f5", U"5\u200b", U"\u200e5", std::u32string{U'5', U'\0'}, U"abc",
    };
    for (const auto& text : cases)
        EXPECT_THROW(points_from_text(text), RejectedPoints) << scores::quoted_form(text);
}

TEST(PointsText, SaysWhyItRejects)
{
    const auto why = [](std::u32string_view text) {
        try {
            points_from_text(text);
        } catch (const RejectedPoints& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(why(U""), "no digits");
    // Positions count code points from 0: the sign is at 1, so the space at 2 is where a digit was
    // expected.
    EXPECT_EQ(why(U" - "), "expected a digit, found U+0020 at position 2");
    EXPECT_EQ(why(U"+"), "a sign without digits");
    EXPECT_EQ(why(U"1__2"), "an underscore must stand between two digits");
    EXPECT_EQ(why(U"12a"), "unexpected U+0061 at position 2");
    // A character outside the BMP is one char32_t, so it is reported as a single code point at
    // position 0.
    EXPECT_EQ(why(U"\U0001F600"), "expected a digit, found U+1F600 at position 0");
}

TEST(PointsText, TakesAMillionDigits)
{
    std::u32string text(1000000, U'9');
    text[0] = U'1';
    // A fullwidth zero mid-string mixes scripts at scale; the leading 1 keeps all million digits
    // significant, and the final nines give 999 modulo 1000.
    text[500000] = U'\uff10';
    const mpz_class value = points_from_text(text);
    EXPECT_EQ(mpz_sizeinbase(value.get_mpz_t(), 10), 1000000u);
    EXPECT_EQ(value % 1000, 999);
}

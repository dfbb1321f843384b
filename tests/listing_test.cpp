/*
 * Checks the text forms the listings print. decimal_form writes a big integer as an optional minus
 * followed by its digits. quoted_form quotes and escapes a name. table_listing and chart_listing
 * put a whole ScoreTable on one line, in the table's order: one as name-to-score pairs in braces,
 * the other as a list of names followed by a list of scores.
 */
#include "listing.h"
#include "support.h"

#include <gtest/gtest.h>

using namespace scores;
using testing_support::table;

TEST(DecimalForm, WritesSignAndDigitsOnly)
{
    mpz_class big;
    // 10 to the 100000th has 100001 digits, so decimal_form(-big) is 100002 characters: a minus, a
    // 1, and nothing but zeros from index 2 on.
    mpz_ui_pow_ui(big.get_mpz_t(), 10, 100000);
    EXPECT_EQ(decimal_form(0), "0");
    EXPECT_EQ(decimal_form(-3), "-3");
    EXPECT_EQ(decimal_form(mpz_class("000123", 10)), "123");
    const std::string digits = decimal_form(-big);
    EXPECT_EQ(digits.size(), 100002u);
    EXPECT_EQ(digits.substr(0, 3), "-10");
    EXPECT_EQ(digits.find_first_not_of('0', 2), std::string::npos);
}

TEST(QuotedForm, EscapesLikeTheListingsShowNames)
{
    // A name is quoted with single quotes unless it holds a single quote and no double quote; when
    // it holds both, the single quote is escaped with a backslash.
    const std::vector<std::pair<std::u32string, std::string>> cases = {
        {U"张三", "'张三'"},
        {U"", "''"},
        {U"a b", "'a b'"},
        {U"it's", "\"it's\""},
        {U"say \"hi\"", "'say \"hi\"'"},
        {U"it's \"x\"", "'it\\'s \"x\"'"},
        {U"a\\b", "'a\\\\b'"},
        {U"\t\n\r", "'\\t\\n\\r'"},
        {std::u32string{U'\0', U'\x1f', U'\x7f'}, "'\\x00\\x1f\\x7f'"},
        {U"\u0085\u00a0\u00ad", "'\\x85\\xa0\\xad'"},
        {U"\u3000\u2028\u2029\u200b", "'\\u3000\\u2028\\u2029\\u200b'"},
        {std::u32string{char32_t(0xD800)}, "'\\ud800'"},
        {U"\ue000\U000E0001\U0010FFFF", "'\\ue000\\U000e0001\\U0010ffff'"},
        {U"\u0378", "'\\u0378'"},
        {U"é\U0001F600𝟘", "'é\U0001F600𝟘'"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(quoted_form(name), expected);
}

TEST(Listings, ShowTheTableInOrder)
{
    const auto t = table({{U"abc", 0}, {U"xy", 12}, {U"q", -3}});
    EXPECT_EQ(table_listing(t), "{'abc': 0, 'xy': 12, 'q': -3}\n");
    EXPECT_EQ(chart_listing(t), "['abc', 'xy', 'q'] [0, 12, -3]\n");
}

TEST(Listings, ShowTheEmptyTable)
{
    EXPECT_EQ(table_listing(ScoreTable()), "{}\n");
    EXPECT_EQ(chart_listing(ScoreTable()), "[] []\n");
}

TEST(Listings, KeepEveryNameOnOneLine)
{
    const auto t = table({{U"a\nb", mpz_class("-123456789012345678901234567890")}, {U"", 5}});
    EXPECT_EQ(table_listing(t), "{'a\\nb': -123456789012345678901234567890, '': 5}\n");
    EXPECT_EQ(chart_listing(t), "['a\\nb', ''] [-123456789012345678901234567890, 5]\n");
}

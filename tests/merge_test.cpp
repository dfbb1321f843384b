// The merge rule of a save that finds the score file changed since
// start-up: what another copy saved, with this lesson's points added.
#include "merge.h"
#include "support.h"

#include <gtest/gtest.h>

#include <ostream>

using scores::merge_lesson;
using scores::ScoreTable;
using testing_support::table;

namespace {

// Each case gives the score file as the save finds it (on_disk), the points this lesson gave
// (added), the table the window holds (window) and the exact table the merge must return; names,
// scores and order are all compared.
struct MergeCase {
    const char* what;
    ScoreTable on_disk;
    ScoreTable added;
    ScoreTable window;
    ScoreTable expected;
};

// Lets gtest print a failing case by its description instead of by the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const MergeCase& c)
{
    return out << c.what;
}

// Uses GMP's mpz_ui_pow_ui to compute 2 to the given power, so a case can hold a score far beyond
// any built-in integer.
mpz_class power_of_two(unsigned long exponent)
{
    mpz_class value;
    mpz_ui_pow_ui(value.get_mpz_t(), 2, exponent);
    return value;
}

// The first case traced: 张伟 has 35 on disk and 5 added, giving 40, while 陈静 keeps the file's 40
// even though the window shows 0 for her.
const MergeCase cases[] = {
    {"a name the file holds gets its score there plus the points added",
     table({{U"陈静", 40}, {U"张伟", 35}}), table({{U"张伟", 5}}), table({{U"张伟", 5}, {U"陈静", 0}}),
     table({{U"陈静", 40}, {U"张伟", 40}})},
    {"names given no points keep the file's scores, not the window's",
     table({{U"a", 10}, {U"b", 20}}), table({}), table({{U"a", 99}, {U"b", 99}}),
     table({{U"a", 10}, {U"b", 20}})},
    {"a given name the file lacks is appended with the window's score",
     table({{U"a", 10}}), table({{U"新", 3}}), table({{U"a", 0}, {U"新", 3}}),
     table({{U"a", 10}, {U"新", 3}})},
    {"appended names come in the window's order, not the order points were given",
     table({{U"a", 1}}), table({{U"y", 2}, {U"x", 1}}), table({{U"x", 1}, {U"y", 2}}),
     table({{U"a", 1}, {U"x", 1}, {U"y", 2}})},
    {"an appended name keeps what the window read for it at start-up",
     table({{U"a", 1}}), table({{U"b", 5}}), table({{U"b", 45}}), table({{U"a", 1}, {U"b", 45}})},
    {"points taken away are taken from the file's score",
     table({{U"a", 10}}), table({{U"a", -3}}), table({{U"a", -3}}), table({{U"a", 7}})},
    {"a name whose points add up to nothing is still brought in",
     table({}), table({{U"b", 0}}), table({{U"b", 0}}), table({{U"b", 0}})},
    {"names only the window holds stay out",
     table({{U"a", 1}}), table({}), table({{U"a", 1}, {U"z", 7}}), table({{U"a", 1}})},
    {"the file's order stays",
     table({{U"c", 1}, {U"a", 2}, {U"b", 3}}), table({{U"b", 1}, {U"a", 1}}),
     table({{U"a", 2}, {U"b", 3}, {U"c", 1}}), table({{U"c", 1}, {U"a", 3}, {U"b", 4}})},
    {"scores of any size add up exactly",
     table({{U"a", power_of_two(100)}}), table({{U"a", -1}}), table({{U"a", -1}}),
     table({{U"a", power_of_two(100) - 1}})},
    {"an empty file takes only the names given points",
     table({}), table({{U"a", 2}}), table({{U"a", 2}, {U"b", 0}}), table({{U"a", 2}})},
    {"names that differ only in a lone surrogate are different names",
     table({{std::u32string{char32_t(0xD800)}, 1}}), table({{std::u32string{char32_t(0xDC00)}, 2}}),
     table({{std::u32string{char32_t(0xDC00)}, 2}}),
     table({{std::u32string{char32_t(0xD800)}, 1}, {std::u32string{char32_t(0xDC00)}, 2}})},
};

// An empty fixture: each instantiated case is one run of the test below.
class MergeRule : public ::testing::TestWithParam<MergeCase> {};

} // namespace

TEST_P(MergeRule, AddsTheLessonToWhatTheFileHolds)
{
    const MergeCase& c = GetParam();
    const ScoreTable merged = merge_lesson(c.on_disk, c.added, c.window);
    // first_difference points to where the two tables part, so a failure shows the first mismatch
    // rather than only two whole tables.
    EXPECT_EQ(merged, c.expected) << testing_support::first_difference(merged, c.expected);
}

// gtest accepts only letters, digits and underscores in test names, and the case texts hold spaces
// and Chinese. Each case is therefore named "case" plus its index: "case0", "case1", and so on.
INSTANTIATE_TEST_SUITE_P(Cases, MergeRule, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<MergeCase>& param) { return "case" + std::to_string(param.index); });

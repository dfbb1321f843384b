/*
 * Checks the score table: adding points to present and absent names, unbounded scores, copies and
 * moves that stay independent, reading back as two parallel sequences, and lookups in a table of a
 * million entries. The last test also checks that the name hash is keyed anew in each process.
 * `table` from the test support fills a ScoreTable through `set` in the order given, so each
 * expected table here lists its entries in the order the test should leave them.
 */
#include "name_hash.h"
#include "score_table.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace scores;
using testing_support::table;

// `add_points` returns the new score: 0 + 5 gives 5, then 5 - 8 gives -3. The entry for "a" keeps
// its first place, ahead of "b".
TEST(AddPoints, ChangesAPresentNameInItsPlace)
{
    auto t = table({{U"a", 0}, {U"b", 0}});
    EXPECT_EQ(t.add_points(U"a", 5), 5);
    EXPECT_EQ(t.add_points(U"a", -8), -3);
    EXPECT_EQ(t, table({{U"a", -3}, {U"b", 0}}));
}

// Names are matched exactly: the empty name and " a", with its leading space, are both new beside
// "a", so each is appended at the end even when it gets 0 points.
TEST(AddPoints, AppendsAnAbsentNameEvenWithZero)
{
    auto t = table({{U"a", 1}});
    EXPECT_EQ(t.add_points(U"", 0), 0);
    EXPECT_EQ(t.add_points(U" a", 7), 7);
    EXPECT_EQ(t, table({{U"a", 1}, {U"", 0}, {U" a", 7}}));
}

// Scores are mpz_class, so 10^26 - 1 plus 1 carries to 10^26, far past any 64-bit integer.
TEST(AddPoints, HasNoBound)
{
    auto t = table({{U"a", mpz_class("99999999999999999999999999")}});
    EXPECT_EQ(t.add_points(U"a", 1), mpz_class("100000000000000000000000000"));
}

// After the copy, a change to either table shows only in that table. The table that is moved into
// still finds "c", and `find` gives nullptr for a name that is absent.
TEST(ScoreTable, CopiesKeepTheirOwnIndex)
{
    auto original = table({{U"a", 1}, {U"b", 2}});
    ScoreTable copy = original;
    original.add_points(U"a", 10);
    copy.add_points(U"c", 3);
    EXPECT_EQ(original, table({{U"a", 11}, {U"b", 2}}));
    EXPECT_EQ(copy, table({{U"a", 1}, {U"b", 2}, {U"c", 3}}));
    ScoreTable moved = std::move(copy);
    EXPECT_EQ(*moved.find(U"c"), 3);
    EXPECT_EQ(moved.find(U"z"), nullptr);
}

// `names()` and `scores()` are read in entry order, so index i of one belongs to index i of the
// other.
TEST(ScoreTable, ReadsInOrderAsTwoSequences)
{
    const auto t = table({{U"x", 3}, {U"y", -1}});
    EXPECT_EQ(t.names(), (std::vector<Name>{U"x", U"y"}));
    EXPECT_EQ(t.scores(), (std::vector<mpz_class>{3, -1}));
}

// Each i maps to a distinct pair (i % 26, i / 26). For i = 12345 that is 'a' + 21 = 'v' followed
// by 0x4E00 + 474. For i = 1000000 the pair is one past the last name that was set, so it must not
// be found.
TEST(ScoreTable, FindsNamesInAMillionEntryTable)
{
    const auto name_of = [](int i) { return std::u32string{char32_t(U'a' + i % 26), char32_t(0x4E00 + i / 26)}; };
    ScoreTable t;
    for (int i = 0; i < 1000000; ++i)
        t.set(name_of(i), i);
    EXPECT_EQ(t.size(), 1000000u);
    for (int i : {0, 12345, 999999}) {
        ASSERT_NE(t.find(name_of(i)), nullptr);
        EXPECT_EQ(*t.find(name_of(i)), i);
    }
    EXPECT_EQ(t.find(name_of(1000000)), nullptr);
}

// Returns the first line the program prints, or "" when the process cannot be started or prints
// nothing. `line` holds at most 63 characters plus its terminator.
std::string hash_in_a_new_process()
{
    // The variable unset: it would give every process the same hash key.
#ifdef _WIN32
    _putenv_s("QT_HASH_SEED", "");
    // The quotes keep a program path that contains spaces together as one word for the command
    // shell.
    std::FILE* out = ::_popen("\"" PRINT_NAME_HASH_PROGRAM "\"", "rb");
#else
    // `env -u` removes the variable only from the child's environment. The test's own environment
    // is left unchanged.
    std::FILE* out = ::popen("env -u QT_HASH_SEED " PRINT_NAME_HASH_PROGRAM, "r");
#endif
    if (!out)
        return "";
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, out) != nullptr;
#ifdef _WIN32
    ::_pclose(out);
    // The child's text mode ends its line with CR LF.
    std::string text = read ? line : "";
    // Every CR is removed, so the text compares the same as the text read on other systems.
    std::erase(text, '\r');
    return text;
#else
    ::pclose(out);
    return read ? line : "";
#endif
}

// A file of names made to collide under one process's hash does not
// collide under the next one's.
TEST(NameHash, IsKeyedAfreshInEveryProcess)
{
    // Two separate processes, so each one draws its own key.
    const std::string first = hash_in_a_new_process();
    const std::string second = hash_in_a_new_process();
    // The sizes are checked first. An empty result from a failed start or read then stops the test
    // here, with its text shown, before the inequality is checked.
    ASSERT_EQ(first.size(), 17u) << first;
    ASSERT_EQ(second.size(), 17u) << second;
    EXPECT_NE(first, second);
    // Within one process the same name always hashes the same, and its prefix hashes differently.
    EXPECT_EQ(name_hash(U"艾明轩"), name_hash(U"艾明轩"));
    EXPECT_NE(name_hash(U"艾明轩"), name_hash(U"艾明"));
}

/*
 * Checks the built-in roster and what is built on it: the four pieces, the 42 names cut from their
 * joined text, the initial score table and its encoded size, and drawing a name from the roster
 * text. Draws are checked by counting over many tries, so those tests rest on the spread of the
 * random source, with wide margins.
 */
#include "roster.h"
#include "score_file.h"
#include "score_stream.h"
#include "support.h"
#include "unicode.h"

#include <QChar>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace scores;

TEST(Roster, PiecesBeginAndEndWithOneBlank)
{
    for (std::u32string_view piece : {m1, m2, m3, m4}) {
        ASSERT_GE(piece.size(), 3u);
        EXPECT_EQ(piece.front(), U' ');
        EXPECT_EQ(piece.back(), U' ');
        EXPECT_NE(piece[1], U' ');
        EXPECT_NE(piece[piece.size() - 2], U' ');
        EXPECT_EQ(piece.find(U"  "), piece.npos);
    }
}

TEST(Roster, ListsFortyTwoHanNamesOnce)
{
    const Name text = join_roster();
    // The joined text is the pieces one after another with nothing added between them.
    EXPECT_EQ(text.size(), m1.size() + m2.size() + m3.size() + m4.size());
    const auto names = cut_roster(text);
    ASSERT_EQ(names.size(), 42u);
    int two = 0;
    for (const Name& name : names) {
        EXPECT_TRUE(name.size() == 2 || name.size() == 3);
        two += name.size() == 2;
        for (char32_t c : name) {
            EXPECT_LT(c, 0x10000u);
            EXPECT_EQ(QChar::script(c), QChar::Script_Han);
        }
    }
    // Of the 42 names, 6 have two characters and the other 36 have three.
    EXPECT_EQ(two, 6);
    EXPECT_EQ(initial_table(names).size(), 42u);
}

TEST(Roster, CutsAtEveryRunOfWhiteSpace)
{
    // Runs of blanks, full-width space, tab and newline all cut, and a no-break space counts as
    // white space too. A U+001F control character stays inside a name.
    EXPECT_EQ(cut_roster(U"  a  b\u3000c\t\nd "), (std::vector<Name>{U"a", U"b", U"c", U"d"}));
    EXPECT_EQ(cut_roster(U" \u00a0 "), std::vector<Name>{});
    EXPECT_EQ(cut_roster(U"x\u001fy"), std::vector<Name>{U"x\u001fy"});
}

TEST(InitialTable, KeepsRosterOrderAndTheFirstOfTwins)
{
    // A repeated name keeps its first place and is not added twice; every score starts at 0.
    const auto t = initial_table({U"b", U"a", U"b"});
    EXPECT_EQ(t.names(), (std::vector<Name>{U"b", U"a"}));
    EXPECT_EQ(t.scores(), (std::vector<mpz_class>{0, 0}));
}

TEST(InitialTable, MakesA586ByteScoreFile)
{
    const auto t = initial_table(cut_roster(join_roster()));
    EXPECT_EQ(encode_score_stream(t).size(), 586u);
    ScoreTable negative;
    for (const auto& e : t)
        negative.set(e.name, -1);
    // At 0 each, the 42 names encode to 586 bytes. At -1 each they take 712, which is 126 more, or
    // 3 bytes per name.
    EXPECT_EQ(encode_score_stream(negative).size(), 712u);
}

TEST(DrawRule, GivesEveryRosterNameAFairChance)
{
    const Name text = join_roster();
    const auto names = cut_roster(text);
    std::map<Name, int> seen;
    // 84000 draws, 2000 expected per name. `repeated` checks that a draw may give the same name as
    // the one before.
    const int draws = 42 * 2000;
    bool repeated = false;
    Name last;
    for (int i = 0; i < draws; ++i) {
        Name drawn = draw_name(text);
        repeated = repeated || drawn == last;
        last = drawn;
        ++seen[drawn];
    }
    EXPECT_TRUE(repeated);
    ASSERT_EQ(seen.size(), 42u);
    for (const auto& [name, count] : seen) {
        // 2000 expected per name; a fair source stays within 6 sigma (about 270).
        EXPECT_NEAR(count, 2000, 270);
    }
}

TEST(DrawRule, CountsATwinTwice)
{
    int a = 0;
    for (int i = 0; i < 30000; ++i)
        a += draw_name(U" a b a ") == U"a";
    EXPECT_NEAR(a, 20000, 500);
}

// The score table may hold names that are not on the roster (read from the
// file); the draw takes roster names only.
TEST(DrawRule, DrawsRosterNamesAfterATableOfOtherNamesIsLoaded)
{
    testing_support::TempDir dir;
    const std::string file = dir.file("zsm1.pkl");
    write_score_file(testing_support::table({{U"abc", 5}, {U"外来者", 1}}), file);
    const auto loaded = read_score_file(file);
    ASSERT_TRUE(loaded.has_value());
    const Name text = join_roster();
    const auto roster = cut_roster(text);
    std::map<Name, int> seen;
    for (int i = 0; i < 42 * 50; ++i)
        ++seen[draw_name(text)];
    // After a table is loaded, every drawn name is a roster name and none of them is a name of the
    // loaded table; 2100 draws reach all 42 names.
    for (const auto& [name, count] : seen) {
        EXPECT_NE(std::find(roster.begin(), roster.end(), name), roster.end()) << count;
        EXPECT_EQ(loaded->find(name), nullptr);
    }
    EXPECT_EQ(seen.size(), 42u);
}

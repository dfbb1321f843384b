#pragma once

#include "name.h"
#include "score_table.h"

#include <string_view>
#include <vector>

namespace scores {

// The class the program is built for, in four pieces that each begin and
// end with one blank, in the order of the names' pinyin or of the names
// file. The build writes them from a names file (roster.txt by default).
extern const std::u32string_view m1;
extern const std::u32string_view m2;
extern const std::u32string_view m3;
extern const std::u32string_view m4;

// The school's name that the banner carries, in UTF-8; from the build too.
extern const char school[];

// The roster text: the four pieces joined with nothing between them.
Name join_roster();

// The names of a roster text, cut at every run of white space.
std::vector<Name> cut_roster(std::u32string_view text);

// One entry per distinct name, in roster order, each with score 0.
ScoreTable initial_table(const std::vector<Name>& roster);

// The draw rule: cuts the roster text afresh and returns one of its names,
// each position with the same chance. The source is seeded from the
// operating system once per run.
Name draw_name(std::u32string_view roster_text);

} // namespace scores

/*
 * Turns the built-in roster pieces into names, the starting table and random draws. Names are the
 * runs between white space, and both the table and each draw use that same cut.
 */
#include "roster.h"

#include "unicode.h"

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>

namespace scores {

Name join_roster()
{
    Name text;
    for (std::u32string_view piece : {m1, m2, m3, m4})
        text += piece;
    return text;
}

std::vector<Name> cut_roster(std::u32string_view text)
{
    std::vector<Name> names;
    auto it = text.begin();
    while (it != text.end()) {
        it = std::find_if_not(it, text.end(), is_white_space);
        auto end = std::find_if(it, text.end(), is_white_space);
        // White space at the end leaves it equal to end, so no empty name is kept.
        if (it != end)
            names.emplace_back(it, end);
        it = end;
    }
    return names;
}

ScoreTable initial_table(const std::vector<Name>& roster)
{
    ScoreTable table;
    // A repeated roster name keeps only its first position, with score 0.
    for (const Name& name : roster)
        if (!table.find(name))
            table.set(name, 0);
    return table;
}

namespace {

std::mt19937_64& random_source()
{
    // Seeded once per process from eight random_device words mixed by seed_seq, not from a single
    // 32-bit word.
    static std::mt19937_64 source = [] {
        std::random_device os;
        std::array<std::random_device::result_type, 8> words;
        std::generate(words.begin(), words.end(), std::ref(os));
        std::seed_seq seq(words.begin(), words.end());
        return std::mt19937_64(seq);
    }();
    return source;
}

} // namespace

Name draw_name(std::u32string_view roster_text)
{
    const std::vector<Name> names = cut_roster(roster_text);
    if (names.empty())
        throw std::logic_error("draw_name: the roster text holds no name");
    // uniform_int_distribution rejects out-of-range draws: no modulo bias.
    std::uniform_int_distribution<std::size_t> position(0, names.size() - 1);
    // A name listed twice sits at two positions and is drawn twice as often.
    return names[position(random_source())];
}

} // namespace scores

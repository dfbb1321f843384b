#pragma once

#include "name.h"

#include <gmpxx.h>

#include <cstddef>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace scores {

// The score table: names in the order they first entered, each with its
// score. Lookup by name is by hash; entries live in a deque so that the
// index's views of their names stay valid as the table grows.
class ScoreTable {
public:
    struct Entry {
        Name name;
        mpz_class score;
    };

    ScoreTable() = default;
    ScoreTable(const ScoreTable& other);
    ScoreTable& operator=(const ScoreTable& other);
    ScoreTable(ScoreTable&&) noexcept = default;
    ScoreTable& operator=(ScoreTable&&) noexcept = default;

    // Stores a pair: a new name goes to the end, a present one keeps its
    // place and takes the new score.
    void set(Name name, mpz_class score);

    // The add-points rule: an absent name counts as 0 and is appended.
    // Returns the name's score after the change.
    const mpz_class& add_points(const Name& name, const mpz_class& points);

    // The name's score, or nullptr when the table lacks it.
    const mpz_class* find(std::u32string_view name) const;

    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    auto begin() const noexcept { return entries_.cbegin(); }
    auto end() const noexcept { return entries_.cend(); }

    // Reading the table in order: the n-th score belongs to the n-th name.
    std::vector<Name> names() const;
    std::vector<mpz_class> scores() const;

    bool operator==(const ScoreTable& other) const;

private:
    Entry& append(Name name, mpz_class score);

    std::deque<Entry> entries_;
    std::unordered_map<std::u32string_view, std::size_t> index_;
};

} // namespace scores

#pragma once

#include "name.h"

#include <gmpxx.h>

#include <cstddef>
#include <deque>
#include <string_view>
#include <cstdint>
#include <vector>

namespace scores {

// The score table: names in the order they first entered, each with its
// score. Lookup by name is through a flat open-addressing index of entry
// positions, so that a million names cost little more per entry than a
// thousand (one probe array instead of a node per name).
class ScoreTable {
public:
    struct Entry {
        Name name;
        mpz_class score;
    };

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
    // A slot holds a name's hash and its entry position plus one (0: empty).
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t position = 0;
    };

    static std::uint32_t hash_of(std::u32string_view name);
    // The slot that holds `name`, or the empty slot where it would go.
    Slot& slot_for(std::u32string_view name, std::uint32_t hash);
    const Slot& slot_for(std::u32string_view name, std::uint32_t hash) const;
    Entry& append(Name name, mpz_class score, Slot& slot, std::uint32_t hash);
    void grow();

    std::deque<Entry> entries_;
    std::vector<Slot> slots_;
};

} // namespace scores

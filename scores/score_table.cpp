/*
 * Keeps names with their scores in insertion order in entries_, and indexes them in slots_: a
 * power-of-two array probed linearly. Each slot holds a hash and a 1-based position into entries_,
 * where 0 marks an empty slot. set and add_points grow the index before they look a name up,
 * because growing replaces slots_ and would leave the slot reference dangling.
 */
#include "score_table.h"

#include "name_hash.h"

#include <stdexcept>

namespace scores {

std::uint32_t ScoreTable::hash_of(std::u32string_view name)
{
    const std::uint64_t h = name_hash(name);
    // The 64-bit hash is folded to 32 bits so that it fits in a slot.
    return std::uint32_t(h ^ (h >> 32));
}

// Returns the matching slot or the first empty one on the probe path; the loop ends because the
// index is never more than half full.
const ScoreTable::Slot& ScoreTable::slot_for(std::u32string_view name, std::uint32_t hash) const
{
    static const Slot none;
    // An empty index gives a static empty slot, so find on a new table returns nullptr.
    if (slots_.empty())
        return none;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.position == 0 || (slot.hash == hash && entries_[slot.position - 1].name == name))
            return slot;
    }
}

ScoreTable::Slot& ScoreTable::slot_for(std::u32string_view name, std::uint32_t hash)
{
    return const_cast<Slot&>(std::as_const(*this).slot_for(name, hash));
}

// Keeps the index at most half full, so probes stay short.
void ScoreTable::grow()
{
    // Positions are 32-bit and 0 means empty, so the count is capped.
    if (entries_.size() >= 0xFFFFFFFFu)
        throw std::length_error("score table: too many names");
    // The new size is double the old, or 16 at first. Slots are reinserted by their stored hash,
    // with no name comparison, since every name in them is distinct.
    std::vector<Slot> old(slots_.empty() ? 16 : slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.position == 0)
            continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].position != 0)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

ScoreTable::Entry& ScoreTable::append(Name name, mpz_class score, Slot& slot, std::uint32_t hash)
{
    Entry& e = entries_.emplace_back(Entry{std::move(name), std::move(score)});
    slot = Slot{hash, std::uint32_t(entries_.size())};
    return e;
}

void ScoreTable::set(Name name, mpz_class score)
{
    // For example, with 16 slots the eighth entry passes (2*8 = 16), and a ninth makes 18 > 16 and
    // grows to 32. A name already present still counts.
    if (2 * (entries_.size() + 1) > slots_.size())
        grow();
    const std::uint32_t hash = hash_of(name);
    Slot& slot = slot_for(name, hash);
    if (slot.position != 0)
        entries_[slot.position - 1].score = std::move(score);
    else
        append(std::move(name), std::move(score), slot, hash);
}

const mpz_class& ScoreTable::add_points(const Name& name, const mpz_class& points)
{
    if (2 * (entries_.size() + 1) > slots_.size())
        grow();
    const std::uint32_t hash = hash_of(name);
    Slot& slot = slot_for(name, hash);
    if (slot.position != 0)
        return entries_[slot.position - 1].score += points;
    // A new name starts at `points`, and the updated score is returned.
    return append(name, points, slot, hash).score;
}

const mpz_class* ScoreTable::find(std::u32string_view name) const
{
    const Slot& slot = slot_for(name, hash_of(name));
    return slot.position == 0 ? nullptr : &entries_[slot.position - 1].score;
}

std::vector<Name> ScoreTable::names() const
{
    std::vector<Name> out;
    out.reserve(size());
    for (const Entry& e : entries_)
        out.push_back(e.name);
    return out;
}

std::vector<mpz_class> ScoreTable::scores() const
{
    std::vector<mpz_class> out;
    out.reserve(size());
    for (const Entry& e : entries_)
        out.push_back(e.score);
    return out;
}

// Equal only with the same names and scores in the same order.
bool ScoreTable::operator==(const ScoreTable& other) const
{
    if (size() != other.size())
        return false;
    for (std::size_t i = 0; i < size(); ++i)
        if (entries_[i].name != other.entries_[i].name || entries_[i].score != other.entries_[i].score)
            return false;
    return true;
}

} // namespace scores

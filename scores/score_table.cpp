#include "score_table.h"

namespace scores {

ScoreTable::ScoreTable(const ScoreTable& other)
{
    index_.reserve(other.size());
    for (const Entry& e : other)
        append(e.name, e.score);
}

ScoreTable& ScoreTable::operator=(const ScoreTable& other)
{
    if (this != &other) {
        ScoreTable copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ScoreTable::Entry& ScoreTable::append(Name name, mpz_class score)
{
    Entry& e = entries_.emplace_back(Entry{std::move(name), std::move(score)});
    index_.emplace(e.name, entries_.size() - 1);
    return e;
}

void ScoreTable::set(Name name, mpz_class score)
{
    if (auto it = index_.find(name); it != index_.end())
        entries_[it->second].score = std::move(score);
    else
        append(std::move(name), std::move(score));
}

const mpz_class& ScoreTable::add_points(const Name& name, const mpz_class& points)
{
    if (auto it = index_.find(name); it != index_.end()) {
        mpz_class& score = entries_[it->second].score;
        score += points;
        return score;
    }
    return append(name, points).score;
}

const mpz_class* ScoreTable::find(std::u32string_view name) const
{
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second].score;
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

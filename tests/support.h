#pragma once

#include "score_table.h"

#include <gmpxx.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace scores {
// Shows a table as its listing in test failures.
void PrintTo(const ScoreTable& table, std::ostream* out);
} // namespace scores

namespace testing_support {

// "80 04 7D" -> the three bytes.
std::string bytes(std::string_view hex);

// The bytes as "80 04 7d", for readable failures.
std::string hex(std::string_view bytes);

// A table from {name, score} pairs, in order.
scores::ScoreTable table(std::initializer_list<std::pair<std::u32string, mpz_class>> entries);

// n distinct names "<prefix><i>" padded to `length` ASCII bytes, all with `score`.
scores::ScoreTable numbered_table(std::size_t n, std::size_t length, const mpz_class& score);

// A fresh folder under /tmp, removed with its content at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

std::string read_all(const std::string& path);
void write_all(const std::string& path, std::string_view content);

} // namespace testing_support

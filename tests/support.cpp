#include "support.h"

#include "listing.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace scores {
void PrintTo(const ScoreTable& table, std::ostream* out)
{
    *out << table_listing(table);
}
} // namespace scores

namespace testing_support {

std::string bytes(std::string_view hex_text)
{
    std::string out;
    for (std::size_t i = 0; i < hex_text.size();) {
        if (hex_text[i] == ' ') {
            ++i;
            continue;
        }
        out += char(std::stoi(std::string(hex_text.substr(i, 2)), nullptr, 16));
        i += 2;
    }
    return out;
}

std::string hex(std::string_view data)
{
    std::string out;
    char cell[4];
    for (unsigned char b : data) {
        std::snprintf(cell, sizeof cell, out.empty() ? "%02x" : " %02x", b);
        out += cell;
    }
    return out;
}

scores::ScoreTable table(std::initializer_list<std::pair<std::u32string, mpz_class>> entries)
{
    scores::ScoreTable t;
    for (const auto& [name, score] : entries)
        t.set(name, score);
    return t;
}

scores::ScoreTable numbered_table(std::size_t n, std::size_t length, const mpz_class& score)
{
    scores::ScoreTable t;
    for (std::size_t i = 0; i < n; ++i) {
        std::u32string name;
        for (char c : std::to_string(i))
            name += char32_t(c);
        name.resize(std::max(length, name.size()), U'x');
        t.set(name, score);
    }
    return t;
}

TempDir::TempDir()
{
    char pattern[] = "/tmp/chengzhang-test-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_all(const std::string& path, std::string_view content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), std::streamsize(content.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

} // namespace testing_support

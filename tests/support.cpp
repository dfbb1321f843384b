/*
 * Holds the helpers that the tests share: hex text to bytes and back, tables built from pairs or
 * numbered names, first differences between byte strings or tables, step names, capture of a
 * ScoreError as a Failure, and whole-file reads and writes. `PrintTo` sits in namespace scores, so
 * the test framework finds it for ScoreTable arguments and prints a table's listing in failure
 * messages. Both `first_difference` overloads report only where the sides first part, never the
 * whole of either side.
 */
#include "support.h"

#include "listing.h"

#include <algorithm>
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

namespace {

// A path of the tests' UTF-8 form as the file streams take it, on Windows
// too, where a narrow name would go through the ANSI code page.
std::filesystem::path file_path(const std::string& path)
{
    // The bytes are taken as UTF-8, whatever the narrow code page is.
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

} // namespace

std::string bytes(std::string_view hex_text)
{
    std::string out;
    // Spaces are skipped, and every other position starts a two-digit hex byte. For example, "80
    // 04 7D" gives 0x80, 0x04, 0x7D. `std::stoi` throws on text that is not hex.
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
        // Four characters fit a space, two digits and the terminator. Only the first byte comes
        // without a leading space.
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
        // The decimal digits of i are padded with 'x' up to `length` and never cut. For example, i
        // = 7 with length 3 gives "7xx", and i = 123 with length 2 gives "123". The names stay
        // distinct because 'x' is never a digit.
        for (char c : std::to_string(i))
            name += char32_t(c);
        name.resize(std::max(length, name.size()), U'x');
        t.set(name, score);
    }
    return t;
}

std::string first_difference(std::string_view a, std::string_view b)
{
    // `std::mismatch` stops at the end of the shorter side, so the offset equals both sizes only
    // when the two strings are equal.
    const auto [at, _] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const auto offset = std::size_t(at - a.begin());
    if (offset == a.size() && offset == b.size())
        return "";
    const auto at_offset = [offset](std::string_view side) {
        // Shows up to 8 bytes from the offset on each side. For example, "abc" against "abd" gives
        // offset 2, with "63" against "64".
        return offset < side.size() ? hex(side.substr(offset, 8)) : std::string("the end");
    };
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           "; first difference at byte " + std::to_string(offset) + ": " + at_offset(a) + " against " +
           at_offset(b);
}

std::string first_difference(const scores::ScoreTable& a, const scores::ScoreTable& b)
{
    auto left = a.begin();
    auto right = b.begin();
    std::size_t index = 0;
    // Walks both tables in step. The first unequal entry is shown on each side as the listing of a
    // one-entry table.
    for (; left != a.end() && right != b.end(); ++left, ++right, ++index)
        if (left->name != right->name || left->score != right->score)
            return "entry " + std::to_string(index) + ": " +
                   scores::table_listing(table({{left->name, left->score}})) + " against " +
                   scores::table_listing(table({{right->name, right->score}}));
    // Otherwise one table ran out first, and only the sizes are reported.
    if (left == a.end() && right == b.end())
        return "";
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

const char* step_name(scores::Step step)
{
    using scores::Step;
    switch (step) {
    case Step::content: return "content";
    case Step::examine: return "examine";
    case Step::open: return "open";
    case Step::read: return "read";
    case Step::not_a_file: return "not_a_file";
    case Step::check_target: return "check_target";
    case Step::create: return "create";
    case Step::write: return "write";
    case Step::sync: return "sync";
    case Step::rename: return "rename";
    case Step::write_in_place: return "write_in_place";
    case Step::foreign_link: return "foreign_link";
    }
    // Reached only for a value outside the listed steps.
    return "unknown";
}

std::ostream& operator<<(std::ostream& out, const Failure& failure)
{
    if (!failure.failed)
        return out << "no failure";
    return out << step_name(failure.step) << " errno " << failure.errnum << ": " << failure.text;
}

Failure failure_of(const std::function<void()>& step)
{
    try {
        // Only a ScoreError is turned into a Failure. Any other exception passes through to the
        // test.
        step();
    } catch (const scores::ScoreError& e) {
        return {true, e.step(), e.error_number(), e.what()};
    }
    return {};
}

std::string read_all(const std::string& path)
{
    std::ifstream in(file_path(path), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // Binary mode keeps line ends exactly as stored.
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_all(const std::string& path, std::string_view content)
{
    std::ofstream out(file_path(path), std::ios::binary | std::ios::trunc);
    out.write(content.data(), std::streamsize(content.size()));
    // `flush` reports failure when the file could not be opened or written, so one check covers
    // both.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

} // namespace testing_support

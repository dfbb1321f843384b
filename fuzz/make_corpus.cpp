// Writes the fuzzer's starting corpus: the writer's streams of varied
// tables, and streams of a megabyte that a reader must refuse without
// holding them (one new-table code or mark after another).
#include "roster.h"
#include "score_stream.h"

#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Makes n names, each `length` copies of 名, then the digit i % 10, then one of the code points
// 0xD800 to 0xD802, then i / 10 x's, scored score × i. The digit and the x's together fix i, so
// every name differs; numbered(1001, 1, 3) ends with a name of 100 x's scored 3000.
scores::ScoreTable numbered(std::size_t n, std::size_t length, long score)
{
    scores::ScoreTable t;
    for (std::size_t i = 0; i < n; ++i) {
        scores::Name name(length, U'名');
        name += char32_t(U'0' + i % 10);
        name += char32_t(0xD800 + i % 3);
        t.set(name + std::u32string(i / 10, U'x'), score * long(i));
    }
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_corpus FOLDER\n";
        return 2;
    }
    mpz_class huge;
    // huge is 2 to the power 2100.
    mpz_ui_pow_ui(huge.get_mpz_t(), 2, 2100);
    scores::ScoreTable mixed;
    for (long v : {0L, 255L, 256L, 65535L, 65536L, 2147483647L, -1L, -2147483648L})
        mixed.set(scores::Name(1, char32_t(U'a' + mixed.size())), v);
    mixed.set(U"big", mpz_class("-2147483649"));
    mixed.set(U"huge", huge);
    mixed.set(U"", -huge);

    const std::vector<scores::ScoreTable> tables = {
        scores::ScoreTable(),
        numbered(1, 3, 0),
        scores::initial_table(scores::cut_roster(scores::join_roster())),
        mixed,
        numbered(3, 300, -7),
        numbered(1001, 1, 3),
        numbered(2, 30000, 70000),
    };
    std::vector<std::pair<std::string, std::string>> files;
    // The writer's streams are saved as table-0 to table-6.
    for (std::size_t i = 0; i < tables.size(); ++i)
        files.emplace_back("table-" + std::to_string(i), scores::encode_score_stream(tables[i]));
    const std::string head = "\x80\x04";
    files.emplace_back("many-tables", head + std::string(1000000, '\x7D') + ".");
    files.emplace_back("many-marks", head + std::string(1000000, '\x28') + ".");
    for (const auto& [name, stream] : files) {
        std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
        out.write(stream.data(), std::streamsize(stream.size()));
        // A file that failed to open fails the write as well, so this one check catches both.
        if (!out) {
            std::cerr << "make_corpus: cannot write into " << argv[1] << '\n';
            return 1;
        }
    }
    return 0;
}

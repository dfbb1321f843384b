// Saves a table to the given score file again and again, as a copy of the
// program closing over and over; ends with status 1 and the error at the
// first save that fails.
#include "error.h"
#include "score_file.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: save_loop FILE SAVES WHO\n";
        return 2;
    }
    const std::string path = argv[1];
    const long saves = std::stol(argv[2]);
    scores::ScoreTable table;
    for (char c : std::string(argv[3]))
        table.set(scores::Name(20, char32_t(c)), 0);
    for (long i = 0; i < saves; ++i) {
        table.add_points(U"保存", 1);
        try {
            scores::write_score_file(table, path);
        } catch (const scores::ScoreError& e) {
            std::cerr << "save " << i << " failed: " << e.what() << '\n';
            return 1;
        }
    }
    return 0;
}

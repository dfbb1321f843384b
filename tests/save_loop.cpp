// Saves to the given score file again and again, as a copy of the program
// closing over and over: each turn it gives one point to "保存" and saves
// the lesson, taking the combined table as its own where another copy saved
// in between. Ends with status 1 and the error at the first save that fails.
#include "error.h"
#include "lesson_save.h"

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
    try {
        scores::LoadedFile loaded = scores::load_score_file(path);
        scores::ScoreTable table = loaded.table.value_or(scores::ScoreTable());
        scores::ScoreTable added;
        for (char c : std::string(argv[3])) {
            table.add_points(scores::Name(20, char32_t(c)), 0);
            added.add_points(scores::Name(20, char32_t(c)), 0);
        }
        for (long i = 0; i < saves; ++i) {
            table.add_points(U"保存", 1);
            added.add_points(U"保存", 1);
            try {
                scores::LessonSaved saved = scores::save_lesson(table, added, loaded.seen, path);
                if (saved.combined)
                    table = std::move(*saved.combined);
                added = scores::ScoreTable();
            } catch (const scores::ScoreError& e) {
                std::cerr << "save " << i << " failed: " << e.what() << '\n';
                return 1;
            }
        }
    } catch (const scores::ScoreError& e) {
        std::cerr << "start failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

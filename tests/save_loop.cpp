// Saves to the given score file again and again, as a copy of the program
// closing over and over: each turn it gives one point to "保存" and saves
// the lesson, which takes the combined table as its own where another copy
// saved in between. Ends with status 1 and the error at the first save that fails.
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
        scores::Lesson lesson;
        lesson.table = loaded.table.value_or(scores::ScoreTable());
        lesson.seen = loaded.seen;
        for (char c : std::string(argv[3]))
            scores::give_points(lesson, scores::Name(20, char32_t(c)), 0);
        for (long i = 0; i < saves; ++i) {
            scores::give_points(lesson, U"保存", 1);
            try {
                scores::save_lesson(lesson, path);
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

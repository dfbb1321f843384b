// One copy of the program through one lesson, driven through its standard
// input as a teacher drives the window. Started as
//   lesson FOLDER NAME POINTS [NAME POINTS ...]
// it works in FOLDER as the menu entry's launcher makes the program do,
// loads the score file there, gives each name its points and says "ready".
// Each line "close" on its input is a press of "关闭": the window's own
// save, answered "saved", "saved combined" (another copy had saved: both
// were added up, and the window would tell so) or "failed <step> <errno>
// <cause>". It ends at the end of its input.
#include "error.h"
#include "lesson_save.h"
#include "name.h"
#include "score_file.h"
#include "working_folder.h"

#include <gmpxx.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

namespace {

scores::Name name_of(const std::string& utf8)
{
    scores::Name name;
    if (scores::decode_utf8(utf8, name) != std::string::npos)
        throw std::runtime_error("not UTF-8: " + utf8);
    return name;
}

void say_failure(const scores::ScoreError& e)
{
    std::cout << "failed " << static_cast<int>(e.step()) << ' ' << e.error_number() << ' ' << e.what()
              << std::endl;
}

void close_button(scores::Lesson& lesson)
{
    try {
        classroom::return_to_working_folder();
        const scores::LessonSaved saved = scores::save_lesson(lesson);
        std::cout << (saved.combined ? "saved combined" : "saved") << std::endl;
    } catch (const scores::ScoreError& e) {
        say_failure(e);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc % 2 != 0) {
        std::cerr << "usage: lesson FOLDER NAME POINTS [NAME POINTS ...]\n";
        return 2;
    }
    if (::chdir(argv[1]) != 0) {
        std::cerr << "cannot work in " << argv[1] << ": " << std::strerror(errno) << '\n';
        return 2;
    }
    classroom::remember_working_folder();
    scores::Lesson lesson;
    try {
        scores::LoadedFile loaded = scores::load_score_file();
        if (loaded.table)
            lesson.table = std::move(*loaded.table);
        lesson.seen = loaded.seen;
    } catch (const scores::ScoreError& e) {
        say_failure(e);
        return 1;
    }
    for (int i = 2; i + 1 < argc; i += 2)
        scores::give_points(lesson, name_of(argv[i]), mpz_class(argv[i + 1]));
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);)
        if (line == "close")
            close_button(lesson);
    return 0;
}

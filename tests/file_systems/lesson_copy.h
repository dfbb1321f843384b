#pragma once

#include "error.h"

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace file_systems {

// Points given in a lesson: name (UTF-8) and points, in order.
using Points = std::vector<std::pair<std::string, long>>;

// What a press of "关闭" did.
struct Closed {
    bool saved = false;
    bool combined = false;  // another copy had saved: both were added up
    scores::Step step = scores::Step::content;  // when not saved
    int errnum = 0;
    std::string words;  // the answer as the lesson program gave it
};

// A copy of the program (the lesson program) started in a folder, which has
// loaded its score file and given the points; it ends at the end of the
// owner's scope.
class LessonCopy {
public:
    LessonCopy(const std::string& folder, const Points& points);
    ~LessonCopy();
    LessonCopy(const LessonCopy&) = delete;
    LessonCopy& operator=(const LessonCopy&) = delete;

    // Presses "关闭" and waits for the outcome.
    Closed close();
    // Presses it without waiting, so that copies can press at once;
    // outcome() then waits.
    void press_close();
    Closed outcome();

private:
    std::string answer();

    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
    std::string pending_;
};

// A whole lesson: started, points given, "关闭" pressed once.
Closed whole_lesson(const std::string& folder, const Points& points);

} // namespace file_systems

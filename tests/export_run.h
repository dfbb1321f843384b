#pragma once

// `chengzhang --export FILE` as a script runs it: no display, no platform
// named, no locale, in the folder of the score file.

#include <string>

namespace export_testing {

struct Outcome {
    bool finished = false;
    int status = -1;
    std::string out;
    std::string err;
};

struct Run {
    bool as_nobody = false;
    std::string temporary_folder;  // TMPDIR of the program, when not empty
    std::string program = CHENGZHANG_PROGRAM;
};

// The program in `folder` with nothing of a desktop in its environment.
Outcome export_in(const std::string& folder, const std::string& file, const Run& how = {});

// Whether the user nobody can reach the program in the build tree.
bool nobody_can_run_the_program();

} // namespace export_testing

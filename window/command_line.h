#pragma once

#include <QString>

#include <optional>

namespace classroom {

// What the program is asked on its command line. Only `--class ID` (a
// class made in the class window) means anything; every other argument is
// ignored, as the program always ignored them.
struct CommandLine {
    std::optional<QString> class_id;   // empty text: --class without an id
};

CommandLine read_command_line(int argc, char** argv);

} // namespace classroom

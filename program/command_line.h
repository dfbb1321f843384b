#pragma once

#include <QString>

#include <optional>

namespace classroom {

// What the program is asked on its command line: `--class ID` (a class
// made in the class window), `--export FILE` (the scores written to a
// spreadsheet, for scripts) and `--folder DIR` (the scores folder the menu
// entry's launcher found or made, which the program enters and never
// makes). Every other argument is ignored, as the program always ignored
// them.
struct CommandLine {
    std::optional<QString> class_id;     // empty text: --class without an id
    std::optional<QString> export_file;  // empty text: --export without a file
    std::optional<QString> folder;       // empty text: --folder without a folder
};

CommandLine read_command_line(int argc, char** argv);

} // namespace classroom

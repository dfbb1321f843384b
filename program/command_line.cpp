#include "command_line.h"

#include "path_text.h"

#include <cstring>

namespace classroom {

namespace {

// The word after option `i`, taken; none when the next word is another of
// the options, so that `--class --export FILE` lacks its id instead of
// taking "--export" for one.
const char* value_after(int& i, int argc, char** argv)
{
    for (const char* option : {"--class", "--export", "--folder"})
        if (i + 1 >= argc || std::strcmp(argv[i + 1], option) == 0)
            return nullptr;
    return argv[++i];
}

} // namespace

CommandLine read_command_line(int argc, char** argv)
{
    CommandLine command;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--class") == 0) {
            const char* id = value_after(i, argc, argv);
            command.class_id = id ? QString::fromUtf8(id) : QString();
        } else if (std::strcmp(argv[i], "--export") == 0) {
            const char* file = value_after(i, argc, argv);
            command.export_file = file ? platform::path_text(file) : QString();
        } else if (std::strcmp(argv[i], "--folder") == 0) {
            const char* folder = value_after(i, argc, argv);
            command.folder = folder ? platform::path_text(folder) : QString();
        }
    }
    return command;
}

} // namespace classroom

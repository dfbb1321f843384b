/*
 * Walks the arguments once, picking out the word after --class (as UTF-8) and after --export (in
 * the local encoding).
 */
#include "command_line.h"

#include <cstring>

namespace classroom {

CommandLine read_command_line(int argc, char** argv)
{
    CommandLine command;
    for (int i = 1; i < argc; ++i) {
        // A flag given last sets its field to empty text; a repeated flag keeps its last value.
        if (std::strcmp(argv[i], "--class") == 0)
            command.class_id = i + 1 < argc ? QString::fromUtf8(argv[++i]) : QString();
        else if (std::strcmp(argv[i], "--export") == 0)
            command.export_file = i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString();
    }
    return command;
}

} // namespace classroom

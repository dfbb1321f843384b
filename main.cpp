/*
 * Runs one mode from the UTF-8 arguments, checked in this order: an export file, a class id, a
 * folder, else plain start-up.
 */
#include "command_line.h"
#include "export_command.h"
#include "program_arguments.h"
#include "startup.h"

int main(int argc, char** argv)
{
    std::vector<std::string> arguments = platform::utf8_arguments(argc, argv);
    // The pointers point into arguments, which outlives the call.
    const classroom::CommandLine command =
        classroom::read_command_line(int(arguments.size()), platform::argument_pointers(arguments).data());
    if (command.export_file)
        return classroom::export_command(*command.export_file, command.class_id);
    if (command.class_id)
        return classroom::start_up_for_class(*command.class_id);
    if (command.folder)
        return classroom::start_up_in_folder(*command.folder);
    return classroom::start_up();
}

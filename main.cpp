#include "command_line.h"
#include "startup.h"

int main(int argc, char** argv)
{
    const classroom::CommandLine command = classroom::read_command_line(argc, argv);
    if (command.class_id)
        return classroom::start_up_for_class(*command.class_id);
    return classroom::start_up();
}

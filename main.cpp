#include "export_command.h"
#include "startup.h"

int main(int argc, char** argv)
{
    if (const auto status = classroom::export_command(argc, argv))
        return *status;
    return classroom::start_up();
}

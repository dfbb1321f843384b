#include "startup.h"

int main()
{
    return classroom::start_up();
}

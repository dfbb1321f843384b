#pragma once

#include <QStringList>

namespace classes {

// Whether the arguments ask for one of the commands (they need no display).
bool is_command(const QStringList& arguments);

// The commands for an IT person's scripts, with the window's checks and
// words:
//   --add FILE --class NAME [--school NAME] [--keep-order]
//   --update CLASS FILE      --remove CLASS      --list
// Returns the exit status: 0 done, 1 a file could not be written, 2 the
// input was refused (faults of the names file as FILE:LINE: cause, a name
// rule, an unknown class, wrong arguments). `program` is the main program
// that the menu entries start.
int run_command(const QStringList& arguments, const QString& program);

} // namespace classes

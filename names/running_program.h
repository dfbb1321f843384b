#pragma once

#include <QString>

namespace names {

// The full path of the program that runs, its links followed; empty where
// the system does not say.
QString running_program();

} // namespace names

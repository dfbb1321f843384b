#pragma once

#include <QString>

namespace classroom {

// The folder the program was started in, which holds the score file by its
// bare name. Start-up remembers its full path once.
void remember_working_folder();

// The remembered full path; empty until start-up remembered it.
const QString& working_folder();

// A working folder that was removed while the program ran (a stick pulled
// out, a folder deleted) can never take the score file again, even once a
// folder of its name is back. Where that folder is back, the program works
// in it from now on; otherwise nothing changes.
void return_to_working_folder();

} // namespace classroom

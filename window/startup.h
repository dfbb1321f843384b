#pragma once

#include "program.h"

namespace classroom {

// Start-up in its fixed order: roster and table, the score file, the table
// listing, then the toolkit and the main window, and the event loop.
// Returns the exit status: 0 once the main window is gone, 1 when start-up
// fails. The window is built by `build_window`, which tests replace.
int start_up(void (*build_window)() = build_main_window);

} // namespace classroom

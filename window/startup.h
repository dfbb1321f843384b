#pragma once

namespace classroom {

// Start-up in its fixed order: roster and table, the score file, the table
// listing, then the toolkit and the main window, and the event loop.
// Returns the exit status: 0 once the main window is gone, 1 when start-up
// fails.
int start_up();

} // namespace classroom

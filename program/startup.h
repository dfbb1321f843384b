#pragma once

#include "program.h"

#include <QString>

namespace classroom {

// Start-up in its fixed order: roster and table, the score file, the table
// listing, then the toolkit and the main window, and the event loop.
// Returns the exit status: 0 once the main window is gone, 1 when start-up
// fails. The window is built by `build_window`, which tests replace.
int start_up(void (*build_window)() = build_main_window);

// The same for a class made in the class window (`--class ID`): its names,
// its school's banner and its scores folder, the window known to the
// desktop by the class's menu entry. A class whose names are missing or
// damaged is a failed start-up that writes nothing.
int start_up_for_class(const QString& id, void (*build_window)() = build_main_window);

// The same in the scores folder `folder` (`--folder DIR`, from the menu
// entry's launcher): a folder that cannot be entered is a failed start-up
// that makes nothing.
int start_up_in_folder(const QString& folder, void (*build_window)() = build_main_window);

} // namespace classroom

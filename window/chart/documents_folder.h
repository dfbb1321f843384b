#pragma once

#include <QString>

namespace classroom {

// The teacher's documents folder as `xdg-user-dir DOCUMENTS` gives it (and
// as the menu entry's launcher uses it): XDG_DOCUMENTS_DIR of
// user-dirs.dirs in the configuration folder, the home folder when that
// names none or the folder is not there.
QString documents_folder();

} // namespace classroom

#pragma once

namespace classroom {

// Start-up's folder where none was given: on Linux the working folder the
// launcher chose; on Windows, which starts a program from anywhere, the
// program's own scores folder (the portable one on a stick, else
// 成长记录 in the documents folder), made on the first start. The
// documents folder itself is never made: one that is not there is on a
// stick that is out or a network folder not connected. Throws
// UnusableFolder where the folder cannot be made or entered.
void enter_own_folder();

} // namespace classroom

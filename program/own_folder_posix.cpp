#include "own_folder.h"

namespace classroom {

void enter_own_folder() {}

} // namespace classroom

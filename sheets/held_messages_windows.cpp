#include "held_messages.h"

namespace classroom {

// A Windows program started from the menu has no standard error to keep
// quiet; one started with it redirected keeps what the library says.
HeldMessages::HeldMessages() = default;

HeldMessages::~HeldMessages() = default;

} // namespace classroom

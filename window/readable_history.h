#pragma once

// The history an export writes beside the totals.

#include "history_view.h"

#include <functional>

namespace classroom {

// What `read` gives; no history where it cannot read one at all (a folder
// gone, memory short), so that the totals are exported all the same. A
// damaged line is left out by the reader itself.
history::History readable_history(const std::function<history::History()>& read);

} // namespace classroom

#pragma once

// The history an export writes beside the totals.

#include "history_view.h"

#include <QString>

#include <functional>

namespace classroom {

// What `read` gives; no history where it cannot read one at all (a folder
// that cannot be listed, memory short), so that the totals are exported
// all the same: then `why_not`, where given, holds the cause, which also
// goes to standard error. A damaged line is left out by the reader itself.
history::History readable_history(const std::function<history::History()>& read, QString* why_not = nullptr);

} // namespace classroom

#pragma once

#include "award.h"

#include <QDate>

namespace history {

// The date on the clock of the computer that recorded the moment, by the
// offset it had then: an award at 23:30 in Beijing belongs to that day,
// wherever the history is read.
QDate local_day(const Moment& moment);

} // namespace history

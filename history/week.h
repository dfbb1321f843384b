#pragma once

#include <QDate>

namespace history {

// The Monday of the day's week.
QDate monday_of(QDate day);

} // namespace history

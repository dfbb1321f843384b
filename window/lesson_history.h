#pragma once

// The running lesson's record and the history of the scores folder, as the
// window and the chart read them.

#include "history_view.h"

#include <QString>

namespace classroom {

// The records' folder of the scores folder start-up used.
QString records_folder();

// Every lesson of the scores folder, this one's awards included.
history::History read_lesson_history();

} // namespace classroom

#pragma once

#include "lost_lessons.h"
#include "record_reader.h"

namespace history {

// Whether the program that recorded the lesson may still run: its lock is
// held, its process lives on this computer, or it was recorded on another
// computer less than a school day ago.
bool lesson_may_run(const QString& record_path, const RecordEnd& end, const FinderContext& context);

} // namespace history

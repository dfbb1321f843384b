#pragma once

#include "history_view.h"
#include "lessons.h"

namespace history {

// Whether each lesson's awards count, by its marks: saved, combined or
// running counts; "不要了" sets it aside; taken back, it shares the state of
// the lesson that took it; a lesson without an end is unsaved.
QList<AwardState> lesson_states(const QList<Lesson>& lessons, const QString& running_lesson);

} // namespace history

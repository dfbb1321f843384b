#pragma once

// The box that offers a lost lesson's points back: when the lessons were,
// their awards (name, points, time), why they are not in the scores, and
// the two choices. Return takes them back; Escape or the window's X
// decides nothing, and the next start asks again.

#include "lost_lessons.h"

#include <QDialog>

class QWidget;

namespace classroom {

// The box's result beyond accepted (加回去) and rejected (decided nothing).
inline constexpr int set_aside_chosen = 2;  // 不要了

// A new box over `parent`, not yet shown, deleted when closed.
QDialog* make_lost_lesson_box(const QList<history::LostLesson>& lost, QWidget* parent);

// The box's text above its list, for the box and those who check it.
QString lost_lesson_words(const QList<history::LostLesson>& lost);

} // namespace classroom

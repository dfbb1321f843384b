#pragma once

// A lesson lost to a window closed with its X, a crash or a power cut comes
// back at the next start: start-up, with the main window shown, offers the
// lost lessons of this scores folder in one box.

#include <functional>

class QDialog;

namespace classroom {

// Looks for lost lessons and, where there are any, opens the box over the
// main window and returns it (deleted when closed); null without any.
QDialog* offer_lost_lessons();

// Runs `then` once offer_lost_lessons has looked (at once where it has),
// for those who wait on it.
void after_lost_lessons_looked_for(std::function<void()> then);

} // namespace classroom

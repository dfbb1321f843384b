#pragma once

// A lesson lost to a window closed with its X, a crash or a power cut comes
// back at the next start: start-up, with the main window shown, offers the
// lost lessons of this scores folder in one box.

class QDialog;

namespace classroom {

// Looks for lost lessons and, where there are any, opens the box over the
// main window and returns it (deleted when closed); null without any.
QDialog* offer_lost_lessons();

// Whether offer_lost_lessons has looked, for those who wait on it.
bool lost_lessons_looked_for();

} // namespace classroom

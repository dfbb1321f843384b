#pragma once

#include <functional>

class QWidget;

namespace classroom {

// Runs `then` once, as soon as `widget` has been painted for the first
// time (the window stands on the screen, and what follows costs its
// start-up nothing), or after a second where no paint comes (a window
// that is never exposed). Nothing runs once `widget` is gone.
void after_first_paint(QWidget* widget, std::function<void()> then);

} // namespace classroom

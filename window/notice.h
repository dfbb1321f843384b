#pragma once

#include <QString>

class QWidget;

namespace classroom {

// A warning stands out in yellow; news that all went well is calm green.
enum class NoticeTone { warning, calm };

// Shows `text` as plain text in a small balloon beside `beside`. The balloon
// takes no focus and no grab and changes nothing in the window; it goes
// after about ten seconds, or at the next key press or mouse click anywhere
// in the program, and a new one replaces it. Nothing is shown without a
// widget to stand beside.
void show_notice(QWidget* beside, const QString& text, NoticeTone tone = NoticeTone::warning);

// The balloon now shown, or null.
QWidget* shown_notice();

} // namespace classroom

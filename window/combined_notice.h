#pragma once

#include <QString>

#include <string>

class QWidget;

namespace classroom {

// How long the window stays after a save that combined two score files:
// as long as any notice is shown.
inline constexpr int combined_notice_ms = 10'000;

// What the teacher reads when "关闭" found the score file `file` saved by
// another window since start-up and added this lesson's points to it.
QString combined_words(const std::string& file);

// The window's last moment after such a save: `text` in the notice beside
// `beside`, then the window closes by itself after `shown_for_ms`, or at
// once at the next key press or click anywhere in the program. The lesson
// is saved by then, so that key or click does nothing else: a press of
// "记录" now would give points that no save would keep.
void close_after_notice(QWidget* window, QWidget* beside, const QString& text,
                        int shown_for_ms = combined_notice_ms);

} // namespace classroom

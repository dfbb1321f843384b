#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace classes {

// A label for what the teacher must change, in red, hidden while empty.
QLabel* problem_label(QWidget* parent);
void show_problem(QLabel* label, const QString& text);

// A fault of the name rules as the window says it: without the command
// line's "--class：" or "--school：" before it, which the window has no use for.
QString without_option(const QString& fault);

// The file dialog for a names file, with the filter 表格和文本; an empty text
// when the teacher cancels.
QString choose_names_file(QWidget* parent);

} // namespace classes

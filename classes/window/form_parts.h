#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace classes {

// A label for what the teacher must change, in red, hidden while empty.
QLabel* problem_label(QWidget* parent);
void show_problem(QLabel* label, const QString& text);

// The file dialog for a names file, with the filter 表格和文本; an empty text
// when the teacher cancels.
QString choose_names_file(QWidget* parent);

} // namespace classes

#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace classroom {

// What the growth and details views say while there is nothing to show.
inline const QString no_records_words =
    QStringLiteral("还没有加分记录。每次按“记录”加分后，这里就能看到。");

// A quiet line in the middle of a view, as large as the chart writes.
QLabel* calm_note(QWidget* parent);

} // namespace classroom

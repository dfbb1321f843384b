#pragma once

#include <QString>
#include <QStringList>

namespace classes {

// The reader's faults "FILE:LINE: cause" (a spreadsheet's "FILE:第 7 行:
// cause") of the file shown as `shown_as`, as the window lists them under
// the file's name: "第 7 行：cause".
QStringList fault_lines(const QStringList& faults, const QString& shown_as);

} // namespace classes

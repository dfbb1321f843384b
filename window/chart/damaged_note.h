#pragma once

#include "award.h"

#include <QList>
#include <QString>

namespace classroom {

// The line under the "明细" table naming the lines the reader skipped:
// "“<file>” 第 N 行已损坏，已跳过", the first few of them, then "等 N 处"
// for all. Empty where none was skipped.
QString damaged_note(const QList<history::DamagedLine>& damaged);

} // namespace classroom

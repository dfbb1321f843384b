#pragma once

// Each name's counted points gathered into periods (days, weeks): what
// "成长" and "每周" draw.

#include "history_view.h"

#include <QDate>
#include <QList>
#include <QString>

namespace history {

struct Tally {
    QList<QDate> periods;           // every period with an award of any state, oldest first
    struct Line {
        QString name;
        qsizetype first = 0;        // the period the name first appears in
        QStringList earned;         // decimal, from `first`: counted points in each period
        QStringList totals;         // decimal, from `first`: the total at each period's end
    };
    QList<Line> lines;              // in the order of the first totals
};

// `period_of` names a day's period by its first day.
using PeriodOf = QDate (*)(QDate day);
Tally tally(const History& history, PeriodOf period_of);

} // namespace history

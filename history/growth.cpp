/*
 * Builds the "成长" lines by tallying the history with each day as its own period. Each name's
 * totals and earned points are then paired with the days from its first period on.
 */
#include "history_view.h"

#include "tally.h"

namespace history {

namespace {

QDate same_day(QDate day)
{
    return day;
}

} // namespace

QList<GrowthLine> growth_by_day(const History& history)
{
    const Tally days = tally(history, same_day);
    QList<GrowthLine> lines;
    for (const Tally::Line& line : days.lines) {
        GrowthLine growth{.name = line.name, .days = {}};
        for (qsizetype i = 0; i < line.totals.size(); ++i)
            growth.days.append(GrowthDay{days.periods[line.first + i], line.totals[i], line.earned[i]});
        lines.append(growth);
    }
    return lines;
}

} // namespace history

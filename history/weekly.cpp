#include "history_view.h"

#include "tally.h"
#include "week.h"

namespace history {

// A week before a name's first appearance is left empty: the name was not
// in the class yet.
WeeklyTable weekly_table(const History& history)
{
    const Tally weeks = tally(history, monday_of);
    WeeklyTable table{.mondays = weeks.periods, .rows = {}};
    for (const Tally::Line& line : weeks.lines) {
        WeekRow row{.name = line.name, .weeks = QList<WeekCell>(line.first)};
        for (qsizetype i = 0; i < line.totals.size(); ++i)
            row.weeks.append(WeekCell{line.earned[i], line.totals[i]});
        table.rows.append(row);
    }
    return table;
}

} // namespace history

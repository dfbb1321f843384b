#include "tally.h"

#include "decimal.h"
#include "local_day.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace history {

namespace {

// A counted award by its name's line and its period.
struct Entry {
    qsizetype line;
    qsizetype period;
    qsizetype award;
    auto operator<=>(const Entry&) const = default;
};

qsizetype period_index(const QList<QDate>& periods, QDate period)
{
    return std::lower_bound(periods.begin(), periods.end(), period) - periods.begin();
}

QList<QDate> periods_of(const History& history, PeriodOf period_of)
{
    QList<QDate> periods;
    for (const LessonAward& award : history.awards)
        periods.append(period_of(local_day(award.award.moment)));
    std::sort(periods.begin(), periods.end());
    periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
    return periods;
}

// Sorted by line, then period: a name's awards one after the other, in
// time, without a table of every name and every period.
std::vector<Entry> entries_of(const History& history, const QList<QDate>& periods, PeriodOf period_of)
{
    QHash<QString, qsizetype> lines;
    for (qsizetype i = 0; i < history.first_totals.size(); ++i)
        lines.insert(history.first_totals[i].first, i);
    std::vector<Entry> entries;
    for (qsizetype i = 0; i < history.awards.size(); ++i) {
        const LessonAward& award = history.awards[i];
        const qsizetype line = lines.value(award.award.name, -1);
        if (award.state == AwardState::counted && line >= 0)
            entries.push_back({line, period_index(periods, period_of(local_day(award.award.moment))), i});
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

Tally::Line line_of(const History& history, qsizetype line, qsizetype first, qsizetype periods,
                    std::vector<Entry>::const_iterator& next, std::vector<Entry>::const_iterator end)
{
    const QString zero = QStringLiteral("0");
    Tally::Line out{.name = history.first_totals[line].first, .first = first, .earned = {}, .totals = {}};
    mpz_class total = decimal_value(history.first_totals[line].second);
    QString total_text = decimal_text(total);
    for (qsizetype period = first; period < periods; ++period) {
        mpz_class earned = 0;
        for (; next != end && next->line == line && next->period == period; ++next)
            earned += decimal_value(history.awards[next->award].award.points);
        if (earned != 0) {
            total += earned;
            total_text = decimal_text(total);
        }
        out.earned.append(earned == 0 ? zero : decimal_text(earned));
        out.totals.append(total_text);
    }
    return out;
}

} // namespace

Tally tally(const History& history, PeriodOf period_of)
{
    Tally result;
    result.periods = periods_of(history, period_of);
    const std::vector<Entry> entries = entries_of(history, result.periods, period_of);
    auto next = entries.cbegin();
    for (qsizetype line = 0; line < history.first_totals.size(); ++line) {
        qsizetype first = period_index(result.periods, period_of(local_day(history.first_seen.value(line))));
        // A moment seen earlier under another offset may fall in a later period.
        if (next != entries.cend() && next->line == line)
            first = std::min(first, next->period);
        result.lines.append(line_of(history, line, first, result.periods.size(), next, entries.cend()));
    }
    return result;
}

} // namespace history

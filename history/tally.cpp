/*
 * Gathers each first-totals name's counted points into periods that a caller's function picks,
 * giving for each period the points earned and the running total. Periods come from every award of
 * any state; each name's counted awards become sorted period indexes, which its line then walks
 * once, forward.
 */
#include "tally.h"

#include "decimal.h"
#include "local_day.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace history {

namespace {

// A counted award of a name's line, by its period.
struct Entry {
    qsizetype period;
    qsizetype award;
};
using Entries = std::vector<Entry>;

qsizetype period_index(const QList<QDate>& periods, QDate period)
{
    // A period missing from the list gives the index of the next later one, or the list's size
    // when it is past the end.
    return std::lower_bound(periods.begin(), periods.end(), period) - periods.begin();
}

// The awards come in time, so that most days repeat the one before.
QList<QDate> periods_of(const History& history, PeriodOf period_of)
{
    QList<QDate> periods;
    for (const LessonAward& award : history.awards) {
        const QDate period = period_of(local_day(award.award.moment));
        // Skipping a repeat of the period just added keeps the list short; the sort and unique
        // then remove repeats that are not next to each other.
        if (periods.isEmpty() || periods.back() != period)
            periods.append(period);
    }
    std::sort(periods.begin(), periods.end());
    periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
    return periods;
}

// Each line's counted awards in time, without a table of every name and
// every period.
std::vector<Entries> entries_of(const History& history, const QList<QDate>& periods, PeriodOf period_of)
{
    QHash<QString, qsizetype> lines;
    for (qsizetype i = 0; i < history.first_totals.size(); ++i)
        lines.insert(history.first_totals[i].first, i);
    std::vector<Entries> entries(std::size_t(history.first_totals.size()));
    for (qsizetype i = 0; i < history.awards.size(); ++i) {
        const LessonAward& award = history.awards[i];
        // An award that is not counted, or whose name is not in the first totals, gets no entry; a
        // name listed twice in the first totals gets its awards only on its last line, because
        // insert replaces the index.
        const qsizetype line = award.state == AwardState::counted ? lines.value(award.award.name, -1) : -1;
        if (line >= 0)
            entries[line].push_back({period_index(periods, period_of(local_day(award.award.moment))), i});
    }
    // A moment under another offset may fall on an earlier day.
    const auto earlier = [](const Entry& a, const Entry& b) { return a.period < b.period; };
    for (Entries& line : entries)
        if (!std::is_sorted(line.begin(), line.end(), earlier))
            std::stable_sort(line.begin(), line.end(), earlier);
    return entries;
}

Tally::Line line_of(const History& history, qsizetype line, qsizetype first, qsizetype periods,
                    const Entries& entries)
{
    const QString zero = QStringLiteral("0");
    Tally::Line out{.name = history.first_totals[line].first, .first = first, .earned = {}, .totals = {}};
    mpz_class total = decimal_value(history.first_totals[line].second);
    QString total_text = decimal_text(total);
    // next only moves forward, so entries must be sorted by period and none may lie before first;
    // tally ensures the second by taking the minimum.
    auto next = entries.cbegin();
    for (qsizetype period = first; period < periods; ++period) {
        mpz_class earned = 0;
        for (; next != entries.cend() && next->period == period; ++next)
            add_decimal(earned, history.awards[next->award].award.points);
        // The total's text is rebuilt only when the period earned something: starting from "10"
        // with 0 then 3 earned, earned is ["0","3"] and totals ["10","13"].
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
    const std::vector<Entries> entries = entries_of(history, result.periods, period_of);
    for (qsizetype line = 0; line < history.first_totals.size(); ++line) {
        qsizetype first = period_index(result.periods, period_of(local_day(history.first_seen.value(line))));
        // A moment seen earlier under another offset may fall in a later period.
        if (!entries[line].empty())
            first = std::min(first, entries[line].front().period);
        result.lines.append(line_of(history, line, first, result.periods.size(), entries[line]));
    }
    return result;
}

} // namespace history

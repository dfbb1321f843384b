/*
 * Picks the awards of a period counted back from a given day and sums their points by name.
 * period_start turns a Period into its first day, or an invalid date for Period::all. awards_in
 * keeps each award whose local day is on or after that day, walking the history from its end, so
 * the result comes in reverse of the history's order. sums_in then groups the kept awards by name.
 */
#include "history_view.h"

#include "decimal.h"
#include "local_day.h"
#include "week.h"

#include <QHash>

namespace history {

namespace {

// A term begins on 1 September or 1 February. For example, 15 March 2027 gives 1 February 2027,
// and 10 January 2027 gives 1 September 2026.
QDate term_start(QDate today)
{
    const int year = today.year();
    if (today.month() >= 9)
        return QDate(year, 9, 1);
    if (today.month() >= 2)
        return QDate(year, 2, 1);
    return QDate(year - 1, 9, 1);
}

} // namespace

QDate period_start(Period period, QDate today)
{
    switch (period) {
    case Period::today:
        return today;
    case Period::this_week:
        return monday_of(today);
    case Period::this_month:
        return QDate(today.year(), today.month(), 1);
    case Period::this_term:
        return term_start(today);
    case Period::all:
        break;
    }
    return {};
}

QList<LessonAward> awards_in(const History& history, Period period, QDate today)
{
    const QDate start = period_start(period, today);
    QList<LessonAward> awards;
    for (auto award = history.awards.crbegin(); award != history.awards.crend(); ++award)
        if (!start.isValid() || local_day(award->award.moment) >= start)
            awards.append(*award);
    return awards;
}

QList<PeriodSum> sums_in(const QList<LessonAward>& awards)
{
    QHash<QString, qsizetype> index;
    QList<mpz_class> sums;
    QList<PeriodSum> out;
    for (const LessonAward& award : awards) {
        const auto found = index.constFind(award.award.name);
        // Names take their places in the order they first appear, and the index maps a name to its
        // place.
        const qsizetype at = found == index.cend() ? out.size() : found.value();
        if (found == index.cend()) {
            index.insert(award.award.name, at);
            out.append(PeriodSum{award.award.name, {}});
            sums.append(0);
        }
        // A name whose awards are none of them counted still gets a row, with the text of a zero
        // sum.
        if (award.state == AwardState::counted)
            add_decimal(sums[at], award.award.points);
    }
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i].sum = decimal_text(sums[i]);
    return out;
}

} // namespace history

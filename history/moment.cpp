/*
 * Converts between QDateTime and Moment, which keeps UTC milliseconds plus the offset in seconds
 * in force then.
 */
#include "award.h"

#include <QTimeZone>

namespace history {

QDateTime Moment::local() const
{
    return QDateTime::fromMSecsSinceEpoch(utc_msecs, QTimeZone(offset_seconds));
}

Moment Moment::of(const QDateTime& time)
{
    return {time.toMSecsSinceEpoch(), time.offsetFromUtc()};
}

Moment Moment::now()
{
    return of(QDateTime::currentDateTime());
}

} // namespace history

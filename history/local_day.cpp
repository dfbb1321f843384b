#include "local_day.h"

namespace history {

namespace {

constexpr std::int64_t msecs_a_day = 86'400'000;
constexpr std::int64_t julian_day_of_1970 = 2'440'588;

std::int64_t floor_divide(std::int64_t value, std::int64_t by)
{
    const std::int64_t quotient = value / by;
    return value % by < 0 ? quotient - 1 : quotient;
}

} // namespace

QDate local_day(const Moment& moment)
{
    // A moment beyond the clock's range (a hand-made record) keeps its UTC day.
    std::int64_t local = 0;
    if (__builtin_add_overflow(moment.utc_msecs, std::int64_t{moment.offset_seconds} * 1000, &local))
        local = moment.utc_msecs;
    return QDate::fromJulianDay(julian_day_of_1970 + floor_divide(local, msecs_a_day));
}

} // namespace history

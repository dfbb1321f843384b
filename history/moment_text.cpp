/*
 * Writes a Moment as fixed-width ISO 8601 text with milliseconds and its offset from UTC, and
 * reads that text back strictly. Both directions use day-count calendar arithmetic rather than a
 * time library, so every year from 0000 to 9999 and every offset under a day is handled alike. The
 * reader holds text to the writer's form: 29 characters, or 32 where the offset has seconds.
 */
#include "moment_text.h"

#include "error.h"

#include <cstdio>

namespace history {

namespace {

constexpr std::int64_t msecs_a_day = 86'400'000;
constexpr std::int32_t longest_offset = 24 * 3600 - 1;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back (the civil-from-days algorithms, exact over the whole range).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d)
{
    // Counting January and February as the end of the previous year puts the leap day last, so the
    // day-of-year formula needs no leap test.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01, which makes 1970-01-01 day 0.
    return era * 146097 + std::int64_t(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

Civil civil_from_days(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Adding (m <= 2) moves January and February back into the following civil year.
    return {std::int64_t(yoe) + era * 400 + (m <= 2), m, d};
}

unsigned days_in_month(std::int64_t year, unsigned month)
{
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::int64_t floor_div(std::int64_t a, std::int64_t b)
{
    // Rounds toward negative infinity: floor_div(-1, 86400000) is -1 where plain division gives 0,
    // so a moment just before 1970 lands on the previous day.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// The digits at [at, at + count) as a number, or -1.
int digits(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        // Signs, spaces and other non-digits give -1, which the range checks in parse_moment
        // reject.
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool punctuated(std::string_view text)
{
    // Checked before any digit is read; text[29] is read only when the size is 32.
    return text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' && text[16] == ':'
        && text[19] == '.' && (text[23] == '+' || text[23] == '-') && text[26] == ':'
        && (text.size() == 29 || text[29] == ':');
}

} // namespace

std::string moment_text(const Moment& moment)
{
    // An offset under 24 hours keeps the hour field of the offset at two digits.
    if (moment.offset_seconds < -longest_offset || moment.offset_seconds > longest_offset)
        throw scores::ScoreError("a moment's offset from UTC beyond a day");
    const std::int64_t local = moment.utc_msecs + std::int64_t(moment.offset_seconds) * 1000;
    const std::int64_t day = floor_div(local, msecs_a_day);
    const std::int64_t in_day = local - day * msecs_a_day;
    const Civil date = civil_from_days(day);
    // Other years would not fit the four-digit field that parse_moment expects.
    if (date.year < 0 || date.year > 9999)
        throw scores::ScoreError("a moment outside the years 0000 to 9999");
    const std::int32_t offset = moment.offset_seconds < 0 ? -moment.offset_seconds : moment.offset_seconds;
    // 40 bytes hold the longest text, 32 characters, plus its terminator.
    char text[40];
    int n = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d%c%02d:%02d", int(date.year),
                          date.month, date.day, int(in_day / 3'600'000), int(in_day / 60'000 % 60),
                          int(in_day / 1000 % 60), int(in_day % 1000), moment.offset_seconds < 0 ? '-' : '+',
                          offset / 3600, offset / 60 % 60);
    // Offsets of whole minutes are the rule; the seconds only where a
    // zone's history has them.
    if (offset % 60 != 0)
        n += std::snprintf(text + n, sizeof text - std::size_t(n), ":%02d", offset % 60);
    return std::string(text, std::size_t(n));
}

std::optional<Moment> parse_moment(std::string_view text)
{
    if ((text.size() != 29 && text.size() != 32) || !punctuated(text))
        return {};
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    const int msec = digits(text, 20, 3), offset_hours = digits(text, 24, 2), offset_minutes = digits(text, 27, 2);
    const int offset_seconds = text.size() == 32 ? digits(text, 30, 2) : 0;
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 59 || msec < 0 || offset_hours < 0 || offset_hours > 23 || offset_minutes < 0
        || offset_minutes > 59 || offset_seconds < 0 || offset_seconds > 59
        || unsigned(day) > days_in_month(year, unsigned(month)))
        return {};
    // Seconds in the offset are written only where there are some.
    if (text.size() == 32 && offset_seconds == 0)
        return {};
    std::int32_t offset = offset_hours * 3600 + offset_minutes * 60 + offset_seconds;
    if (text[23] == '-')
        offset = -offset;
    // "-00:00" is not what the writer gives for UTC.
    if (text[23] == '-' && offset == 0)
        return {};
    // Builds local milliseconds, then subtracts the offset: T08:00:00.000+08:00 gives UTC midnight
    // of the same day.
    const std::int64_t local = days_from_civil(year, unsigned(month), unsigned(day)) * msecs_a_day
        + std::int64_t(hour) * 3'600'000 + minute * 60'000 + second * 1000 + msec;
    return Moment{local - std::int64_t(offset) * 1000, offset};
}

} // namespace history

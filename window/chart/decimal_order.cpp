/*
 * Compares integer strings by value without converting them, so any length works: the sign and
 * leading zeros are stripped, and the magnitudes compare by length first and by digits second.
 */
#include "decimal_order.h"

namespace classroom {

namespace {

// The digits without sign or leading zeros ("" for zero).
QStringView magnitude(const QString& decimal)
{
    QStringView digits(decimal);
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')))
        digits = digits.mid(1);
    while (digits.startsWith(QLatin1Char('0')))
        digits = digits.mid(1);
    return digits;
}

bool magnitude_less(QStringView a, QStringView b)
{
    return a.size() != b.size() ? a.size() < b.size() : a.compare(b) < 0;
}

} // namespace

bool decimal_less(const QString& a, const QString& b)
{
    const QStringView ma = magnitude(a), mb = magnitude(b);
    // A minus with no digits after the zeros, as in "-0" or "-", counts as not negative, so "-0"
    // and "0" compare equal.
    const bool a_negative = a.startsWith(QLatin1Char('-')) && !ma.isEmpty();
    const bool b_negative = b.startsWith(QLatin1Char('-')) && !mb.isEmpty();
    if (a_negative != b_negative)
        return a_negative;
    return a_negative ? magnitude_less(mb, ma) : magnitude_less(ma, mb);
}

} // namespace classroom

/*
 * Converts between the records' decimal text and GMP integers.
 */
#include "decimal.h"

namespace history {

mpz_class decimal_value(const QString& text)
{
    mpz_class value;
    if (text.isEmpty() || value.set_str(text.toStdString(), 10) != 0)
        return 0;
    return value;
}

void add_decimal(mpz_class& sum, const QString& text)
{
    constexpr qsizetype long_digits = 18;  // any 18 digits and a sign fit a long
    bool fits = false;
    // Texts over 18 characters, or any that toLong rejects, take the full parse, where unparsable
    // text adds 0.
    const long value = text.size() <= long_digits ? text.toLong(&fits) : 0;
    if (fits)
        sum += value;
    else
        sum += decimal_value(text);
}

QString decimal_text(const mpz_class& value)
{
    return QString::fromStdString(value.get_str(10));
}

} // namespace history

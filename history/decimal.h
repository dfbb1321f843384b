#pragma once

// Points and totals as the records keep them: decimal text of any length.

#include <gmpxx.h>

#include <QString>

namespace history {

// The number a decimal text holds; 0 for a text that holds none (the
// reader passes only what the program wrote, so this is no teacher's input).
mpz_class decimal_value(const QString& text);
QString decimal_text(const mpz_class& value);
// Adds the text's number to `sum`; most points are a few digits and skip
// the big number's parse.
void add_decimal(mpz_class& sum, const QString& text);

} // namespace history

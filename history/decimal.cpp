#include "decimal.h"

namespace history {

mpz_class decimal_value(const QString& text)
{
    mpz_class value;
    if (text.isEmpty() || value.set_str(text.toStdString(), 10) != 0)
        return 0;
    return value;
}

QString decimal_text(const mpz_class& value)
{
    return QString::fromStdString(value.get_str(10));
}

} // namespace history

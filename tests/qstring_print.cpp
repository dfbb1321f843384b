/*
 * Prints a QString as quoted UTF-8 text in GoogleTest failure messages.
 */
#include "qstring_print.h"

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

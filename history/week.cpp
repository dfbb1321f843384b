/*
 * Steps back dayOfWeek − 1 days: a Wednesday (3) moves back two.
 */
#include "week.h"

namespace history {

QDate monday_of(QDate day)
{
    return day.addDays(1 - day.dayOfWeek());
}

} // namespace history

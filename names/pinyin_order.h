#pragma once

#include <QStringList>

namespace names {

// Sorts names by their pinyin, as a class list is ordered: ICU's Chinese
// collation, with the surnames whose reading differs from the character's
// common one read as surnames.
void sort_by_pinyin(QStringList& names);

} // namespace names

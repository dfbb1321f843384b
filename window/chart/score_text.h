#pragma once

#include <QString>

namespace classroom {

// A score as the chart writes it: the listing's decimal form, and for a very
// long score its first digits and its length.
QString shown_score(const QString& score);

} // namespace classroom

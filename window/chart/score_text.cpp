/*
 * Caps long score strings at 40 characters and appends their digit count.
 */
#include "score_text.h"

namespace classroom {

QString shown_score(const QString& score)
{
    constexpr qsizetype most = 40;
    if (score.size() <= most)
        return score;
    // A leading minus sign is not counted.
    const qsizetype digits = score.size() - (score.startsWith(QLatin1Char('-')) ? 1 : 0);
    return score.left(most) + QStringLiteral("…（共 %1 位）").arg(digits);
}

} // namespace classroom

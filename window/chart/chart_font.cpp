/*
 * Picks the chart's face by trying installed Han families in order, then applies the asked weight.
 */
#include "chart_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace classroom {

QFont chart_font(QFont::Weight weight)
{
    QFont font;
    const QStringList preferred = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                                   QStringLiteral("Source Han Sans SC")};
    for (const QString& family : preferred)
        if (QFontDatabase::hasFamily(family)) {
            // The first family found goes in front, with the default family kept after it for any
            // characters it lacks.
            font.setFamilies({family, font.family()});
            break;
        }
    font.setWeight(weight);
    return font;
}

} // namespace classroom

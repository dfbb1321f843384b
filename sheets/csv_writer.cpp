/*
 * Builds the CSV export in memory: a header line, then one line per chart point with its serial
 * number, guarded name, score and rank. Each field is quoted only when it needs to be.
 */
#include "csv_writer.h"

#include "score_sheet.h"

#include <QStringList>

#include <algorithm>

namespace classroom {

namespace {

bool looks_like_a_formula(const QString& text)
{
    // These are the leading characters a spreadsheet may read as a formula; only names pass
    // through this guard.
    static const QString starts = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && starts.contains(text.front());
}

QString guarded(const QString& text)
{
    return looks_like_a_formula(text) ? QLatin1Char('\'') + text : text;
}

QString quoted(QString field)
{
    static const QString special = QStringLiteral("\",\r\n");
    // A field without a quote, comma, CR or LF goes out bare; otherwise its quotes are doubled, so
    // a"b,c becomes "a""b,c".
    if (std::none_of(field.cbegin(), field.cend(), [](QChar c) { return special.contains(c); }))
        return field;
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

void append_line(QString& text, const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += quoted(fields[i]);
    }
    text += QStringLiteral("\r\n");
}

} // namespace

QByteArray csv_bytes(const QList<ChartPoint>& points)
{
    const QList<qsizetype> ranks = ranks_of(points);
    QString text;
    append_line(text, sheet_header());
    for (qsizetype i = 0; i < points.size(); ++i)
        append_line(text, {QString::number(i + 1), guarded(points[i].name), points[i].score,
                           QString::number(ranks[i])});
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace classroom

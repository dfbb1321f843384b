/*
 * Builds what an exported table shows in either format: its file name, title, date line and
 * header, each row's rank, and the cell form of each score. Scores stay decimal text throughout.
 * ranks_of compares them as GMP integers, exact_number lets one become a double only when nothing
 * is lost, and text_width measures names and digits for column widths.
 */
#include "score_sheet.h"

#include <QDate>

#include <gmpxx.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace classroom {

std::optional<SheetFormat> format_of(const QString& path)
{
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return SheetFormat::xlsx;
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return SheetFormat::csv;
    return std::nullopt;
}

namespace {

mpz_class score_of(const QString& score)
{
    // Reads the whole text as a base-10 integer, so scores of any length compare exactly rather
    // than as rounded doubles.
    return mpz_class(score.toStdString(), 10);
}

// The East Asian wide and full-width blocks.
bool is_wide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace

QString export_file_name(const TableHeading& heading, const QDate& date)
{
    // With no class the name reads 成长记录-成长记录-<date>.xlsx.
    const QString owner = heading.class_name.isEmpty() ? QStringLiteral("成长记录") : heading.class_name;
    return QStringLiteral("成长记录-%1-%2.xlsx").arg(owner, date.toString(Qt::ISODate));
}

QString sheet_title(const TableHeading& heading)
{
    QStringList parts;
    for (const QString& part : {heading.school, heading.class_name})
        if (!part.isEmpty())
            parts.append(part);
    parts.append(QStringLiteral("成长记录"));
    return parts.join(QLatin1Char(' '));
}

QString export_date(const QDate& date)
{
    return QStringLiteral("导出日期：%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

QStringList sheet_header()
{
    return {QStringLiteral("序号"), QStringLiteral("姓名"), QStringLiteral("分数"), QStringLiteral("名次")};
}

QList<qsizetype> ranks_of(const QList<ChartPoint>& points)
{
    std::vector<mpz_class> scores;
    scores.reserve(std::size_t(points.size()));
    for (const ChartPoint& p : points)
        scores.push_back(score_of(p.score));
    std::vector<qsizetype> order(scores.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort is stable, so equal scores keep their table order. Scores 5, 9, 5, 3 give the order
    // 1, 0, 2, 3.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return scores[std::size_t(a)] > scores[std::size_t(b)];
    });
    QList<qsizetype> ranks(points.size());
    for (std::size_t place = 0; place < order.size(); ++place) {
        const auto at = std::size_t(order[place]);
        const bool tied = place > 0 && scores[std::size_t(order[place - 1])] == scores[at];
        // A score equal to the one placed just before it takes that rank; otherwise the rank is
        // the place plus one. Traced: 9 gets 1, 5 gets 2, the tied 5 gets 2, and 3 gets 4.
        ranks[qsizetype(at)] = tied ? ranks[order[place - 1]] : qsizetype(place) + 1;
    }
    return ranks;
}

std::optional<double> exact_number(const QString& score)
{
    mpz_class value;
    if (score.isEmpty() || value.set_str(score.toStdString(), 10) != 0)
        return std::nullopt;
    // Every integer with magnitude up to 2^53 is exact in a double. "9007199254740993" (2^53 + 1)
    // is refused and goes out as text.
    static const mpz_class limit = mpz_class(1) << 53;
    if (abs(value) > limit)
        return std::nullopt;
    return value.get_d();
}

int text_width(const QString& text)
{
    int width = 0;
    // Counts code points, so a character outside the BMP counts once, not once per UTF-16 unit.
    // "张伟a" measures 5.
    for (const char32_t c : text.toUcs4())
        width += is_wide(c) ? 2 : 1;
    return width;
}

} // namespace classroom

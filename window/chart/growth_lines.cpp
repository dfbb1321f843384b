/*
 * Turns each student's growth line into points for the plot and writes the texts that go with
 * them. First it gathers the days from every line into one oldest-first list. Each line's day is
 * then placed at x equal to that day's index in the list, and its total at y. The other functions
 * write dates, signed points and the hover read-out.
 */
#include "growth_lines.h"

#include "score_text.h"

#include <algorithm>
#include <cmath>

namespace classroom {

namespace {

// Totals that overflow or fail to parse are pinned here, so every plotted y stays finite.
constexpr double farthest = 1e300;

QList<QDate> days_of(const QList<history::GrowthLine>& lines)
{
    QList<QDate> days;
    for (const history::GrowthLine& line : lines)
        for (const history::GrowthDay& d : line.days)
            days.append(d.day);
    // Sorting first is needed because unique only drops neighbours that are equal. Two lines with
    // lessons on the same day then share one x.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

QList<QPointF> points_of(const history::GrowthLine& line, const QList<QDate>& days)
{
    QList<QPointF> points;
    points.reserve(line.days.size());
    for (const history::GrowthDay& d : line.days) {
        // Days holds every line's days, so each lookup finds its own day. With days 12月1日, 12月3日
        // and 12月8日, a line's 12月8日 gets x = 2.
        const auto at = std::lower_bound(days.begin(), days.end(), d.day) - days.begin();
        points.append(QPointF(double(at), plotted_total(d.total)));
    }
    return points;
}

} // namespace

GrowthPlot growth_plot(QList<history::GrowthLine> lines)
{
    GrowthPlot plot;
    plot.days = days_of(lines);
    plot.points.reserve(lines.size());
    for (const history::GrowthLine& line : lines)
        plot.points.append(points_of(line, plot.days));
    // Lines are moved only after their points are built, because points_of reads them.
    plot.lines = std::move(lines);
    return plot;
}

double plotted_total(const QString& decimal)
{
    bool ok = false;
    const double value = decimal.toDouble(&ok);
    if (ok && std::isfinite(value))
        return std::clamp(value, -farthest, farthest);
    // Text that does not parse, or parses to infinity, goes by its sign: "-…" to -1e300, anything
    // else to +1e300.
    return decimal.startsWith(QLatin1Char('-')) ? -farthest : farthest;
}

QString short_date(const QDate& day)
{
    return QStringLiteral("%1月%2日").arg(day.month()).arg(day.day());
}

QString signed_points(const QString& points)
{
    // For example, "5" becomes "+5", while "-3" and "0" get no sign added.
    const bool gain = !points.startsWith(QLatin1Char('-')) && points != QLatin1String("0");
    return (gain ? QStringLiteral("+") : QString()) + shown_score(points);
}

QString growth_read_out(const QString& name, const history::GrowthDay& day)
{
    return name + QLatin1Char(' ') + short_date(day.day) + QStringLiteral("：总分 ") + shown_score(day.total) +
           QStringLiteral("，当天 ") + signed_points(day.day_points);
}

} // namespace classroom

#include "end_labels.h"

#include "chart_font.h"
#include "label_fit.h"
#include "plot_frame.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace classroom {

namespace {

// The names' sizes: those of the chart's names, from the largest down to
// the least the back row reads.
constexpr int largest_name = 28;
constexpr int readable_name = 20;
constexpr int size_step = 2;
// Between the plot's edge and the names, and a name's longest run.
constexpr double gap = 10;
constexpr double longest_name_em = 6;
// A name moved less than this needs no line leading to it.
constexpr double lead_from = 3;

QFont name_font(int pixel_size)
{
    return sized(chart_font(QFont::DemiBold), pixel_size);
}

// The height at which `points` leave the shown x range at its right: the
// last point inside it, or the line between it and the next one at the
// edge. Nothing for a line wholly left or right of it.
std::optional<double> leaving_height(const QList<QPointF>& points, const DataRange& shown)
{
    const auto after = std::upper_bound(points.begin(), points.end(), shown.right,
                                        [](double x, const QPointF& p) { return x < p.x(); });
    if (after == points.begin())
        return std::nullopt;
    const QPointF last = *(after - 1);
    if (last.x() < shown.left)
        return std::nullopt;
    if (after == points.end() || after->x() == last.x())
        return last.y();
    const double t = (shown.right - last.x()) / (after->x() - last.x());
    return last.y() + t * (after->y() - last.y());
}

} // namespace

void EndLabels::set_lines(QList<Line> lines)
{
    lines_ = std::move(lines);
    font_ = name_font(largest_name);
}

// Wide enough for the longest name at the largest size; a longer name
// loses its end.
double EndLabels::room_right()
{
    const QFontMetricsF metrics(name_font(largest_name));
    double widest = 0;
    for (const Line& line : lines_)
        widest = std::max(widest, metrics.horizontalAdvance(line.name));
    return lines_.isEmpty() ? 0 : gap + std::min(widest, longest_name_em * largest_name) + gap;
}

void EndLabels::lay_out(const PlotFrame& frame)
{
    const QRectF area = frame.area();
    left_ = area.right() + gap;
    end_x_ = area.right();
    QList<Placed> wanted;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const std::optional<double> y = leaving_height(lines_[i].points, frame.shown());
        if (y && frame.y_at(*y) >= area.top() - 0.5 && frame.y_at(*y) <= area.bottom() + 0.5)
            wanted.append({i, frame.y_at(*y), frame.y_at(*y)});
    }
    std::stable_sort(wanted.begin(), wanted.end(), [](const Placed& a, const Placed& b) { return a.wanted < b.wanted; });
    for (int size = largest_name; size >= readable_name; size -= size_step) {
        font_ = name_font(size);
        const double height = QFontMetricsF(font_).height();
        if (double(wanted.size()) * height <= area.height()) {
            place_all(wanted, area.top(), area.bottom(), height);
            placed_ = wanted;
            return;
        }
    }
    placed_ = place_apart(wanted, area.top(), area.bottom(), QFontMetricsF(font_).height());
}

// Each name as near its line's end as the names above and below leave
// room for: pushed down past the one above, then back up from the bottom.
void EndLabels::place_all(QList<Placed>& placed, double top, double bottom, double height) const
{
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const double least = i == 0 ? top + height / 2 : placed[i - 1].at + height;
        placed[i].at = std::max(placed[i].wanted, least);
    }
    for (qsizetype i = placed.size() - 1; i >= 0; --i) {
        const double most = i == placed.size() - 1 ? bottom - height / 2 : placed[i + 1].at - height;
        placed[i].at = std::min(placed[i].at, most);
    }
}

// Only the names that stand at their lines' ends clear of the one above.
QList<EndLabels::Placed> EndLabels::place_apart(const QList<Placed>& wanted, double top, double bottom,
                                                double height) const
{
    QList<Placed> kept;
    for (const Placed& p : wanted) {
        const double at = std::clamp(p.wanted, top + height / 2, bottom - height / 2);
        if (kept.isEmpty() || at - kept.constLast().at >= height)
            kept.append({p.line, p.wanted, at});
    }
    return kept;
}

QString EndLabels::shown_name(qsizetype line) const
{
    return QFontMetricsF(font_).elidedText(lines_[line].name, Qt::ElideRight, longest_name_em * largest_name);
}

QStringList EndLabels::texts() const
{
    QStringList shown;
    for (const Placed& p : placed_)
        shown << shown_name(p.line);
    return shown;
}

QList<QRectF> EndLabels::boxes() const
{
    const QFontMetricsF metrics(font_);
    QList<QRectF> shown;
    for (const Placed& p : placed_)
        shown.append(QRectF(left_, p.at - metrics.height() / 2, metrics.horizontalAdvance(shown_name(p.line)),
                            metrics.height()));
    return shown;
}

void EndLabels::paint(QPainter& painter) const
{
    painter.save();
    painter.setFont(font_);
    const QList<QRectF> at = boxes();
    for (qsizetype i = 0; i < placed_.size(); ++i) {
        const Placed& p = placed_[i];
        const QColor color = lines_[p.line].color;
        if (std::abs(p.at - p.wanted) >= lead_from) {
            painter.setPen(QPen(color, 1.5));
            painter.drawLine(QPointF(end_x_, p.wanted), QPointF(left_ - 2, p.at));
        }
        painter.setPen(color);
        painter.drawText(at[i], Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         shown_name(p.line));
    }
    painter.restore();
}

} // namespace classroom

#include "value_labels.h"

#include "chart_colors.h"
#include "chart_font.h"
#include "score_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace classroom {

namespace {

QStringList shown_scores(const QList<ChartPoint>& points)
{
    QStringList texts;
    texts.reserve(points.size());
    for (const ChartPoint& p : points)
        texts.append(shown_score(p.score));
    return texts;
}

constexpr int largest_value = 28;
constexpr int smallest_value = 16;
constexpr double densest_slot = 4;
// Room between a point's centre and its score, beyond the marker.
constexpr double marker_room = 9;
// Half a marker, and a pixel of air around it.
constexpr double marker_reach = 7;
// Air around a score, against the estimate of its width and its neighbours.
constexpr double air = 2;

bool crosses(const QLineF& line, const QRectF& box)
{
    if (box.contains(line.p1()) || box.contains(line.p2()))
        return true;
    const QPointF corners[] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    for (int i = 0; i < 4; ++i)
        if (line.intersects(QLineF(corners[i], corners[(i + 1) % 4]), nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

// Where the scores may stand and what they must keep clear of.
class Placement {
public:
    Placement(const QRectF& area, const QList<QPointF>& at) : area_(area), at_(at) {}

    // The box of `width` x `height` above point `i`, else below it, else
    // beside it on a slant, clear of the line through the point; failing
    // that, above or below across the line. Empty when none has room. Boxes
    // are taken from left to right.
    QRectF take(qsizetype i, double width, double height)
    {
        const QPointF p = at_[i];
        const double slant = marker_room * 0.7;
        const QRectF boxes[] = {
            QRectF(p.x() - width / 2, p.y() - marker_room - height, width, height),
            QRectF(p.x() - width / 2, p.y() + marker_room, width, height),
            QRectF(p.x() + slant, p.y() - slant - height, width, height),
            QRectF(p.x() - slant - width, p.y() - slant - height, width, height),
            QRectF(p.x() + slant, p.y() + slant, width, height),
            QRectF(p.x() - slant - width, p.y() + slant, width, height),
        };
        for (const QRectF& candidate : boxes)
            if (const QRectF box = inside(candidate); is_free(box) && !crosses_own_line(i, box))
                return keep(box);
        for (const QRectF& candidate : {boxes[0], boxes[1]})
            if (const QRectF box = inside(candidate); is_free(box))
                return keep(box);
        return {};
    }

private:
    QRectF keep(const QRectF& box)
    {
        taken_.append(box);
        widest_ = std::max(widest_, box.width());
        return box;
    }

    // Shifted sideways into the plot; empty when it cannot be.
    QRectF inside(QRectF box) const
    {
        if (box.width() > area_.width() || box.top() < area_.top() || box.bottom() > area_.bottom())
            return {};
        box.moveLeft(std::clamp(box.left(), area_.left(), area_.right() - box.width()));
        return box;
    }

    bool is_free(const QRectF& box) const
    {
        if (box.isEmpty())
            return false;
        // Taken boxes lie left to right, each within its width of its point.
        for (auto t = taken_.crbegin(); t != taken_.crend() && t->right() + widest_ >= box.left(); ++t)
            if (t->intersects(box))
                return false;
        return !covers_a_marker(box);
    }

    bool covers_a_marker(const QRectF& box) const
    {
        const QRectF reach = box.adjusted(-marker_reach, -marker_reach, marker_reach, marker_reach);
        const auto first = std::lower_bound(at_.begin(), at_.end(), reach.left(),
                                            [](const QPointF& p, double x) { return p.x() < x; });
        for (auto p = first; p != at_.end() && p->x() <= reach.right(); ++p)
            if (reach.contains(*p))
                return true;
        return false;
    }

    bool crosses_own_line(qsizetype i, const QRectF& box) const
    {
        return (i > 0 && crosses(QLineF(at_[i - 1], at_[i]), box)) ||
               (i + 1 < at_.size() && crosses(QLineF(at_[i], at_[i + 1]), box));
    }

    QRectF area_;
    const QList<QPointF>& at_;
    QList<QRectF> taken_;
    double widest_ = 0;
};

qsizetype count_written(const QList<QRectF>& boxes)
{
    return std::count_if(boxes.begin(), boxes.end(), [](const QRectF& b) { return !b.isEmpty(); });
}

} // namespace

ValueLabels::ValueLabels(const QList<ChartPoint>& points) : texts_(shown_scores(points), chart_font(QFont::Bold))
{
    values_.reserve(std::size_t(points.size()));
    for (const ChartPoint& p : points)
        values_.push_back(p.value);
}

// The largest size at which as many scores have room as at the smallest:
// one score short of room at the plot's edge costs the others no size.
// Points closer together than `densest_slot` pixels leave a score no room
// clear of the markers beside it: their scores are in the hover read-out,
// and a chart of thousands of names opens without trying them all.
void ValueLabels::lay_out(const PlotFrame& frame)
{
    const ShownRange range = shown_range(frame, texts_.size());
    range_ = range;
    area_ = frame.area();
    boxes_.clear();
    pixel_size_ = 0;
    if (range.empty() || area_.width() / double(range.last - range.first + 1) < densest_slot)
        return;
    QList<QPointF> at;
    at.reserve(range.last - range.first + 1);
    for (qsizetype i = range.first; i <= range.last; ++i)
        at.append(frame.at(QPointF(double(i), values_[std::size_t(i)])));
    const QList<QRectF> smallest = place(smallest_value, at);
    const qsizetype most = count_written(smallest);
    if (most == 0)
        return;
    for (int size = largest_value; size > smallest_value && boxes_.isEmpty(); --size)
        if (QList<QRectF> boxes = place(size, at); count_written(boxes) >= most) {
            boxes_ = std::move(boxes);
            pixel_size_ = size;
        }
    if (boxes_.isEmpty()) {
        boxes_ = smallest;
        pixel_size_ = smallest_value;
    }
}

// A point outside the plot (the view zoomed past it) gets no score.
QList<QRectF> ValueLabels::place(int pixel_size, const QList<QPointF>& at) const
{
    const QRectF& area = area_;
    const double height = QFontMetricsF(sized(chart_font(QFont::Bold), pixel_size)).height();
    Placement placement(area, at);
    QList<QRectF> boxes;
    boxes.reserve(at.size());
    for (qsizetype k = 0; k < at.size(); ++k) {
        const double width = texts_.width(range_.first + k, pixel_size) + 2 * air;
        boxes.append(area.contains(at[k]) ? placement.take(k, width, height) : QRectF());
    }
    return boxes;
}

QStringList ValueLabels::texts() const
{
    QStringList shown;
    shown.reserve(boxes_.size());
    for (qsizetype k = 0; k < boxes_.size(); ++k)
        shown.append(boxes_[k].isEmpty() ? QString() : texts_.text(range_.first + k));
    return shown;
}

QList<QRectF> ValueLabels::boxes() const
{
    return boxes_;
}

void ValueLabels::paint(QPainter& painter) const
{
    if (pixel_size_ == 0)
        return;
    painter.save();
    painter.setFont(sized(chart_font(QFont::Bold), pixel_size_));
    painter.setPen(label_color);
    // A line that runs under a score does not break up its digits.
    const QColor backing(255, 255, 255, 200);
    for (qsizetype k = 0; k < boxes_.size(); ++k) {
        if (boxes_[k].isEmpty())
            continue;
        painter.fillRect(boxes_[k], backing);
        painter.drawText(boxes_[k], Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, texts_.text(range_.first + k));
    }
    painter.restore();
}

} // namespace classroom

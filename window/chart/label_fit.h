#pragma once

#include <QFont>
#include <QStringList>

#include <vector>

namespace classroom {

// The categories whose points stand inside the plot, from first to last,
// one slot (the distance between two points) apart.
struct ShownRange {
    qsizetype first = 0;
    qsizetype last = -1;
    double first_x = 0;
    double slot = 0;

    bool empty() const { return last < first; }
    double x(qsizetype i) const { return first_x + double(i - first) * slot; }
};

// Texts measured once at a reference size, so that fitting the shown ones
// stays quick for thousands of them.
class MeasuredTexts {
public:
    MeasuredTexts(QStringList texts, const QFont& font);

    const QString& text(qsizetype i) const { return texts_[i]; }
    qsizetype size() const { return texts_.size(); }
    // The text of the range that is widest at the reference size.
    const QString& widest(const ShownRange& range) const;

private:
    QStringList texts_;
    std::vector<double> widths_;
};

// How the names are written along the axis: the largest font that fits the
// slots, horizontal if they fit side by side, else turned upright.
struct NameFit {
    int pixel_size = 0;
    int angle = 0;   // 0 or -90
};

// Room left between two names, side by side or upright.
double name_gap(int pixel_size, int angle);

// `widest` is the widest of the names shown, `slot` the room of each.
NameFit fit_names(const QFont& font, const QString& widest, double slot);

// The pixel size for the scores written at the points, or 0 when they do
// not fit and are left to the hover read-out.
int fit_values(const QFont& font, const QString& widest, double slot);

// `font` at `pixel_size`.
QFont sized(QFont font, int pixel_size);

} // namespace classroom

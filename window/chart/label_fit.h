#pragma once

#include "shown_range.h"

#include <QFont>
#include <QStringList>

#include <vector>

namespace classroom {

// The inked band of texts across their line, from above the baseline
// (negative) to below it, in pixels.
struct InkBand {
    double top = 0;
    double bottom = 0;

    double height() const { return bottom - top; }
    InkBand scaled(double factor) const { return {top * factor, bottom * factor}; }
};

// The widest of some texts, and its width at the reference size.
struct WidestText {
    QString text;
    double width = 0;
};

// Texts measured once at a reference size, so that fitting the shown ones
// stays quick for thousands of them.
class MeasuredTexts {
public:
    enum class Ink { ignored, measured };

    MeasuredTexts(QStringList texts, const QFont& font, Ink ink = Ink::ignored);

    const QString& text(qsizetype i) const { return texts_[i]; }
    qsizetype size() const { return texts_.size(); }
    // The advance of text `i` at `pixel_size`, estimated from the reference size.
    double width(qsizetype i, int pixel_size) const;
    // The text of the range that is widest at the reference size.
    WidestText widest(const ShownRange& range) const;
    // The band that the range's ink covers at `pixel_size`: estimated from
    // the reference size, or measured in `font`.
    InkBand ink(const ShownRange& range, int pixel_size) const;
    InkBand measured_ink(const ShownRange& range, const QFont& font) const;

private:
    QStringList texts_;
    std::vector<double> widths_;
    std::vector<InkBand> inks_;
};

// How the names are written along the axis: the largest font that fits the
// slots, horizontal if they fit side by side, else turned upright.
struct NameFit {
    int pixel_size = 0;
    int angle = 0;   // 0 or -90
    InkBand ink;     // of the names shown, upright
};

// Room left between two names, side by side or upright: upright, air that
// can be seen, or the least that keeps them apart.
enum class Gap { visible, tight };
double name_gap(int pixel_size, int angle, Gap gap);

// The names of `range` in its slots; upright, a name takes the room of its
// ink.
NameFit fit_names(const QFont& font, const MeasuredTexts& names, const ShownRange& range);

// `font` at `pixel_size`.
QFont sized(QFont font, int pixel_size);

} // namespace classroom

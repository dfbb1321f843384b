#include "label_fit.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace classroom {

namespace {

constexpr int reference_size = 100;

// Names: 20 px and more read from the back of a classroom; below 20 px they
// shrink with the slots, down to marks that zooming in makes readable.
constexpr int largest_name = 32;
constexpr int readable_name = 20;
// Below this upright names give up the air between them before their size.
constexpr int least_airy_name = 14;
constexpr int smallest_name = 4;

// The estimate from the reference size first, so that a font of each size
// is made only near the size that fits.
bool fits_in(const QFont& font, int size, const WidestText& widest, double room)
{
    if (widest.width * size / reference_size > room + 2)
        return false;
    return QFontMetricsF(sized(font, size)).horizontalAdvance(widest.text) <= room;
}

bool fits_side_by_side(const QFont& font, int size, const WidestText& widest, double slot)
{
    return fits_in(font, size, widest, slot - name_gap(size, 0, Gap::visible));
}

// The quick estimate first; the names' own ink decides.
bool fits_upright(const QFont& font, const MeasuredTexts& names, const ShownRange& range, int size, Gap gap,
                  InkBand& ink)
{
    const double room = range.slot - name_gap(size, -90, gap);
    if (names.ink(range, size).height() > room + 1)
        return false;
    ink = names.measured_ink(range, sized(font, size));
    return ink.height() <= room;
}

} // namespace

QFont sized(QFont font, int pixel_size)
{
    font.setPixelSize(pixel_size);
    return font;
}

MeasuredTexts::MeasuredTexts(QStringList texts, const QFont& font, Ink ink) : texts_(std::move(texts))
{
    const QFontMetricsF metrics(sized(font, reference_size));
    widths_.reserve(std::size_t(texts_.size()));
    for (const QString& t : texts_)
        widths_.push_back(metrics.horizontalAdvance(t));
    if (ink == Ink::ignored)
        return;
    inks_.reserve(std::size_t(texts_.size()));
    for (const QString& t : texts_) {
        const QRectF inked = metrics.tightBoundingRect(t);
        inks_.push_back({inked.top(), inked.bottom()});
    }
}

double MeasuredTexts::width(qsizetype i, int pixel_size) const
{
    return widths_[std::size_t(i)] * pixel_size / reference_size;
}

WidestText MeasuredTexts::widest(const ShownRange& range) const
{
    const auto begin = widths_.begin() + range.first;
    const auto at = std::max_element(begin, widths_.begin() + range.last + 1);
    return {texts_[at - widths_.begin()], *at};
}

// Measured at the reference size and scaled, out to whole pixels as the ink
// at the smaller size is.
InkBand MeasuredTexts::ink(const ShownRange& range, int pixel_size) const
{
    InkBand band{0, 0};
    bool any = false;
    for (qsizetype i = range.first; i <= range.last; ++i) {
        const InkBand& b = inks_[std::size_t(i)];
        if (b.height() <= 0)
            continue;
        band = any ? InkBand{std::min(band.top, b.top), std::max(band.bottom, b.bottom)} : b;
        any = true;
    }
    if (!any)
        return {};
    const InkBand at = band.scaled(double(pixel_size) / reference_size);
    return {std::floor(at.top), std::ceil(at.bottom)};
}

InkBand MeasuredTexts::measured_ink(const ShownRange& range, const QFont& font) const
{
    const QFontMetricsF metrics(font);
    InkBand band{0, 0};
    for (qsizetype i = range.first; i <= range.last; ++i) {
        const QRectF inked = metrics.tightBoundingRect(texts_[i]);
        if (inked.height() > 0)
            band = band.height() > 0 ? InkBand{std::min(band.top, inked.top()), std::max(band.bottom, inked.bottom())}
                                     : InkBand{inked.top(), inked.bottom()};
    }
    return band;
}

double name_gap(int pixel_size, int angle, Gap gap)
{
    if (angle == 0)
        return 0.5 * pixel_size;
    return gap == Gap::visible ? std::max(2.0, 0.2 * pixel_size) : std::max(0.5, 0.05 * pixel_size);
}

// 20 px and more first, with air between upright names if there is room
// for it, else without; below 20 px a pixel or two of size goes before the
// air between the names, down to 14 px.
NameFit fit_names(const QFont& font, const MeasuredTexts& names, const ShownRange& range)
{
    const WidestText widest = names.widest(range);
    const double slot = range.slot;
    InkBand ink;
    for (int size = largest_name; size >= readable_name; --size)
        if (fits_side_by_side(font, size, widest, slot))
            return {size, 0, {}};
    for (Gap gap : {Gap::visible, Gap::tight})
        for (int size = largest_name; size >= readable_name; --size)
            if (fits_upright(font, names, range, size, gap, ink))
                return {size, -90, ink};
    for (int size = readable_name - 1; size >= least_airy_name; --size) {
        if (fits_side_by_side(font, size, widest, slot))
            return {size, 0, {}};
        if (fits_upright(font, names, range, size, Gap::visible, ink))
            return {size, -90, ink};
    }
    for (int size = readable_name - 1; size > smallest_name; --size) {
        if (fits_side_by_side(font, size, widest, slot))
            return {size, 0, {}};
        if (fits_upright(font, names, range, size, Gap::tight, ink))
            return {size, -90, ink};
    }
    return {smallest_name, -90, names.ink(range, smallest_name)};
}

} // namespace classroom

#include "label_fit.h"

#include <QFontMetricsF>

#include <algorithm>

namespace classroom {

namespace {

constexpr int reference_size = 100;

// Names: 20 px and more read from the back of a classroom; below 20 px they
// shrink with the slots, down to marks that zooming in makes readable.
constexpr int largest_name = 32;
constexpr int readable_name = 20;
constexpr int smallest_name = 4;
constexpr int largest_value = 28;
constexpr int smallest_value = 16;

double width_at(const QFont& font, int pixel_size, const QString& text)
{
    return QFontMetricsF(sized(font, pixel_size)).horizontalAdvance(text);
}

bool fits_side_by_side(const QFont& font, int size, const QString& widest, double slot)
{
    return width_at(font, size, widest) + name_gap(size, 0) <= slot;
}

bool fits_upright(const QFont& font, int size, double slot)
{
    return QFontMetricsF(sized(font, size)).height() + name_gap(size, -90) <= slot;
}

} // namespace

QFont sized(QFont font, int pixel_size)
{
    font.setPixelSize(pixel_size);
    return font;
}

MeasuredTexts::MeasuredTexts(QStringList texts, const QFont& font) : texts_(std::move(texts))
{
    const QFontMetricsF metrics(sized(font, reference_size));
    widths_.reserve(std::size_t(texts_.size()));
    for (const QString& t : texts_)
        widths_.push_back(metrics.horizontalAdvance(t));
}

const QString& MeasuredTexts::widest(const ShownRange& range) const
{
    const auto begin = widths_.begin() + range.first;
    return texts_[std::max_element(begin, widths_.begin() + range.last + 1) - widths_.begin()];
}

double name_gap(int pixel_size, int angle)
{
    return angle == 0 ? 0.5 * pixel_size : std::max(2.0, 0.2 * pixel_size);
}

NameFit fit_names(const QFont& font, const QString& widest, double slot)
{
    for (int size = largest_name; size >= readable_name; --size)
        if (fits_side_by_side(font, size, widest, slot))
            return {size, 0};
    for (int size = largest_name; size >= readable_name; --size)
        if (fits_upright(font, size, slot))
            return {size, -90};
    for (int size = readable_name - 1; size > smallest_name; --size) {
        if (fits_side_by_side(font, size, widest, slot))
            return {size, 0};
        if (fits_upright(font, size, slot))
            return {size, -90};
    }
    return {smallest_name, -90};
}

int fit_values(const QFont& font, const QString& widest, double slot)
{
    for (int size = largest_value; size >= smallest_value; --size)
        if (width_at(font, size, widest) + 0.3 * size <= slot)
            return size;
    return 0;
}

} // namespace classroom

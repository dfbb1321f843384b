#include "relief.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

#include <array>

namespace classroom {

namespace {

constexpr int border = 60;

// The shades a white background gets for a 3-D border: 90% of it for the
// light bands, 60% for the dark ones.
const QColor white(Qt::white);
const QColor light_shade(0xe6, 0xe6, 0xe6);
const QColor dark_shade(0x99, 0x99, 0x99);
const QColor black(Qt::black);

// Every relief is a shaded frame; "flat" and "solid" shade both sides
// alike. (A plain frame would take the text's colour.)
struct Relief {
    const char* name;
    QFrame::Shape shape;
    QFrame::Shadow shadow;
    int line_width;   // a box draws two lines of this width
    QColor light;
    QColor dark;
};

const std::array<Relief, 6>& reliefs()
{
    static const std::array<Relief, 6> table = {{
        {"raised", QFrame::Panel, QFrame::Raised, border, light_shade, dark_shade},
        {"sunken", QFrame::Panel, QFrame::Sunken, border, light_shade, dark_shade},
        {"flat", QFrame::Panel, QFrame::Raised, border, white, white},
        {"groove", QFrame::Box, QFrame::Sunken, border / 2, light_shade, dark_shade},
        {"ridge", QFrame::Box, QFrame::Raised, border / 2, light_shade, dark_shade},
        {"solid", QFrame::Panel, QFrame::Raised, border, black, black},
    }};
    return table;
}

} // namespace

void prepare_banner_palette(QLabel* banner)
{
    QPalette palette = banner->palette();
    palette.setColor(QPalette::Window, white);
    banner->setPalette(palette);
    banner->setAutoFillBackground(true);
}

void set_relief(QLabel* banner, const QString& relief)
{
    for (const Relief& r : reliefs()) {
        if (relief != QLatin1String(r.name))
            continue;
        QPalette palette = banner->palette();
        palette.setColor(QPalette::Light, r.light);
        palette.setColor(QPalette::Dark, r.dark);
        banner->setPalette(palette);
        banner->setFrameStyle(r.shape | r.shadow);
        banner->setLineWidth(r.line_width);
        banner->setMidLineWidth(0);
        return;
    }
}

} // namespace classroom

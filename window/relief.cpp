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
const QColor light_shade(0xe6, 0xe6, 0xe6);
const QColor dark_shade(0x99, 0x99, 0x99);

struct Relief {
    const char* name;
    QFrame::Shape shape;
    QFrame::Shadow shadow;
    int line_width;   // a box draws two lines of this width
    QColor plain;     // the colour of a plain border
};

const std::array<Relief, 6>& reliefs()
{
    static const std::array<Relief, 6> table = {{
        {"raised", QFrame::Panel, QFrame::Raised, border, Qt::blue},
        {"sunken", QFrame::Panel, QFrame::Sunken, border, Qt::blue},
        {"flat", QFrame::Panel, QFrame::Plain, border, Qt::white},
        {"groove", QFrame::Box, QFrame::Sunken, border / 2, Qt::blue},
        {"ridge", QFrame::Box, QFrame::Raised, border / 2, Qt::blue},
        {"solid", QFrame::Panel, QFrame::Plain, border, Qt::black},
    }};
    return table;
}

} // namespace

void prepare_banner_palette(QLabel* banner)
{
    QPalette palette = banner->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Text, Qt::blue);
    palette.setColor(QPalette::WindowText, Qt::blue);
    palette.setColor(QPalette::Light, light_shade);
    palette.setColor(QPalette::Dark, dark_shade);
    banner->setPalette(palette);
    // The text keeps its blue while a plain border takes the window-text colour.
    banner->setForegroundRole(QPalette::Text);
    banner->setAutoFillBackground(true);
}

void set_relief(QLabel* banner, const QString& relief)
{
    for (const Relief& r : reliefs()) {
        if (relief != QLatin1String(r.name))
            continue;
        QPalette palette = banner->palette();
        palette.setColor(QPalette::WindowText, r.plain);
        banner->setPalette(palette);
        banner->setFrameStyle(r.shape | r.shadow);
        banner->setLineWidth(r.line_width);
        banner->setMidLineWidth(0);
        return;
    }
}

} // namespace classroom

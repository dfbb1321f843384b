#include "banner_frame.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>

namespace classroom {

namespace {

// A panel's bands, as the style lays its lines: top and left in the first
// colour, then bottom and right over them in the second, so that the
// corners split on the same diagonal.
void fill_panel(QPainter* painter, const QRect& r, int width, const QColor& first, const QColor& second)
{
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    for (int i = 0; i < width; ++i) {
        painter->fillRect(x, y + i, w - 1 - i, 1, first);
        painter->fillRect(x + i, y + width - i, 1, h - 1 - width + i, first);
    }
    for (int i = 0; i < width; ++i) {
        painter->fillRect(x + i, y + h - 1 - i, w - i, 1, second);
        painter->fillRect(x + w - 1 - i, y + i, 1, h - width - i, second);
    }
}

// A box: an outer and an inner frame of `width` each, whose colours cross.
void fill_box(QPainter* painter, const QRect& r, int width, const QColor& first, const QColor& second)
{
    const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
    for (int i = 0; i < width; ++i) {
        const int k = width + i;
        painter->fillRect(QRect(QPoint(x1 + i, y1 + i), QPoint(x1 + i, y2 - i)), first);
        painter->fillRect(QRect(QPoint(x1 + i, y1 + i), QPoint(x2 - i, y1 + i)), first);
        painter->fillRect(QRect(QPoint(x1 + k, y2 - k), QPoint(x2 - k, y2 - k)), first);
        painter->fillRect(QRect(QPoint(x2 - k, y1 + k), QPoint(x2 - k, y2 - k)), first);
    }
    for (int i = 0; i < width; ++i) {
        const int k = width + i;
        painter->fillRect(QRect(QPoint(x1 + 1 + i, y2 - i), QPoint(x2 - i, y2 - i)), second);
        painter->fillRect(QRect(QPoint(x2 - i, y1 + i + 1), QPoint(x2 - i, y2 - i)), second);
        painter->fillRect(QRect(QPoint(x1 + k, y1 + k), QPoint(x1 + k, y2 - k)), second);
        painter->fillRect(QRect(QPoint(x1 + k, y1 + k), QPoint(x2 - k, y1 + k)), second);
    }
}

// Whether the bands can be filled: whole device pixels, no middle line,
// room for every band, a raised or sunken panel or box.
bool fills(const QStyleOptionFrame& frame, const QPainter* painter)
{
    if (painter->device()->devicePixelRatio() != 1 || painter->deviceTransform().type() > QTransform::TxTranslate)
        return false;
    if (!(frame.state & (QStyle::State_Raised | QStyle::State_Sunken)) || frame.midLineWidth != 0)
        return false;
    const int bands = frame.frameShape == QFrame::Panel ? 2 : frame.frameShape == QFrame::Box ? 4 : 0;
    return bands > 0 && frame.rect.width() > bands * frame.lineWidth && frame.rect.height() > bands * frame.lineWidth;
}

class QuickFrameStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element != CE_ShapedFrame || !frame || !fills(*frame, painter)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const bool sunken = frame->state & State_Sunken;
        const QColor light = frame->palette.light().color();
        const QColor dark = frame->palette.dark().color();
        const QColor& first = sunken ? dark : light;
        const QColor& second = sunken ? light : dark;
        if (frame->frameShape == QFrame::Panel)
            fill_panel(painter, frame->rect, frame->lineWidth, first, second);
        else
            fill_box(painter, frame->rect, frame->lineWidth, first, second);
    }
};

} // namespace

void draw_banner_frame_quickly(QLabel* banner)
{
    const QString style = QApplication::style()->name();
    if (style != QLatin1String("fusion") && style != QLatin1String("windows"))
        return;
    auto* quick = new QuickFrameStyle(QStyleFactory::create(style));
    quick->setParent(banner);
    banner->setStyle(quick);
}

} // namespace classroom

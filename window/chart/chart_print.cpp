#include "chart_print.h"

#include "chart_colors.h"
#include "plot_widget.h"

#include <QDate>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include <algorithm>

namespace classroom {

void set_print_defaults(QPrinter& printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    // The print dialog names the file it prints to after the document.
    printer.setDocName(QStringLiteral("成长记录"));
}

QString print_date(const QDate& date)
{
    return QStringLiteral("打印日期：%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

namespace {

// `paint` draws a picture of `size` in its own coordinates.
template <typename Paint>
bool print_picture(const QSizeF& size, Paint paint, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF page(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    QFont font;
    font.setPixelSize(qMax(1, qRound(page.height() / 40)));
    const double strip = QFontMetricsF(font, &printer).height() * 1.5;
    // Scaled as a whole, its shape kept, centred above the date.
    const QRectF room(page.topLeft(), QSizeF(page.width(), page.height() - strip));
    const double scale = std::min(room.width() / size.width(), room.height() / size.height());
    painter.save();
    painter.translate(room.center() - QPointF(size.width(), size.height()) * scale / 2);
    painter.scale(scale, scale);
    paint(painter);
    painter.restore();
    painter.setFont(font);
    painter.setPen(label_color);
    painter.drawText(page, Qt::AlignRight | Qt::AlignBottom, print_date(QDate::currentDate()));
    return painter.end();
}

} // namespace

bool print_chart(const PlotWidget& chart, QPrinter& printer)
{
    return print_picture(chart.size(), [&](QPainter& painter) { chart.paint_on(painter); }, printer);
}

// Rendered straight onto a printer, Qt would make a picture of the view at
// the printer's resolution: half a gigabyte for a window at 1200 dpi. A
// picture three times the screen's is as sharp on paper.
bool print_widget(QWidget& view, QPrinter& printer)
{
    constexpr int sharpness = 3;
    QImage picture(view.size() * sharpness, QImage::Format_RGB32);
    picture.setDevicePixelRatio(sharpness);
    picture.fill(Qt::white);
    view.render(&picture);
    return print_picture(
        view.size(), [&](QPainter& painter) { painter.drawImage(QRectF(QPointF(0, 0), view.size()), picture); },
        printer);
}

} // namespace classroom

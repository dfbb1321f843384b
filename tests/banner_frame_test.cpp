// The banner's frame, filled band by band, has every pixel of the frame the
// style draws line by line: in each relief, at the banner's size and at
// sizes where the bands nearly meet, and through a scaled painter. CTest runs
// it in the Fusion style and again in the Windows style; any other style
// draws the banner itself.
#include "banner_frame.h"
#include "relief.h"

#include <QApplication>
#include <QCommonStyle>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QTest>

#include <memory>

using namespace classroom;

namespace {

std::unique_ptr<QLabel> banner(const QString& relief, QSize size, bool quick)
{
    auto label = std::make_unique<QLabel>(QStringLiteral("Vorlanth 天天进步"));
    prepare_banner_palette(label.get());
    if (quick)
        draw_banner_frame_quickly(label.get());
    set_relief(label.get(), relief);
    label->resize(size);
    return label;
}

QImage painted(QLabel& label, qreal scale)
{
    QImage image((QSizeF(label.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    painter.scale(scale, scale);
    label.render(&painter);
    return image;
}

} // namespace

class BannerFrameTest : public QObject {
    Q_OBJECT

private slots:
    void the_style_draws_the_common_way()
    {
        const QString style = QApplication::style()->name();
        QVERIFY2(style == QLatin1String("fusion") || style == QLatin1String("windows"), qPrintable(style));
        const auto quick = banner(QStringLiteral("raised"), QSize(408, 154), true);
        const auto* proxy = qobject_cast<QProxyStyle*>(quick->style());
        QVERIFY(proxy);
        QCOMPARE(proxy->baseStyle()->name(), style);
        QCOMPARE(quick->style()->parent(), quick.get());
    }

    void same_pixels_data()
    {
        QTest::addColumn<QString>("relief");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("scale");
        const QList<QSize> sizes = {QSize(408, 154), QSize(121, 121), QSize(125, 300), QSize(700, 241)};
        for (const char* relief : {"raised", "sunken", "flat", "groove", "ridge", "solid"}) {
            for (const QSize& size : sizes)
                QTest::addRow("%s %dx%d", relief, size.width(), size.height()) << QString::fromLatin1(relief) << size << 1.0;
            QTest::addRow("%s scaled", relief) << QString::fromLatin1(relief) << sizes.first() << 1.5;
        }
    }

    void same_pixels()
    {
        QFETCH(QString, relief);
        QFETCH(QSize, size);
        QFETCH(qreal, scale);
        const auto drawn_by_style = banner(relief, size, false);
        const auto filled = banner(relief, size, true);
        const QImage expected = painted(*drawn_by_style, scale);
        QVERIFY(expected.pixelColor(0, 0) != QColor(Qt::magenta));
        QCOMPARE(painted(*filled, scale), expected);
    }

    // Last: it replaces the application's style.
    void another_style_draws_the_banner_itself()
    {
        QApplication::setStyle(new QCommonStyle);
        const auto label = banner(QStringLiteral("raised"), QSize(408, 154), true);
        QCOMPARE(label->style(), QApplication::style());
    }
};

QTEST_MAIN(BannerFrameTest)
#include "banner_frame_test.moc"

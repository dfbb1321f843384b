#include "chart_plugin.h"

#include "chart_window.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace classroom {

// Qt's own texts in the chart window (its save dialog) in Chinese, loaded
// with the chart module rather than at start-up.
ChartPlugin::ChartPlugin()
{
    if (qt_texts_.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_texts_);
}

QWidget* ChartPlugin::create_chart_window(const QList<ChartPoint>& points)
{
    return new ChartWindow(points);
}

} // namespace classroom

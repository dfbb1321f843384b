/*
 * Finds and loads the chart module as a Qt plugin and keeps what it loaded in file-scope state for
 * the rest of the run. Once one load has succeeded, chart_facility returns the kept facility;
 * until then, each call builds a fresh loader.
 */
#include "chart_loader.h"

#include "failures.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

#include <memory>

namespace classroom {

QString default_chart_module()
{
    return QStringLiteral(CHENGZHANG_CHART_FROM_PROGRAM "/" CHENGZHANG_CHART_FILE);
}

namespace {

// Loaded once per run, and never unloaded.
std::unique_ptr<QPluginLoader> loader_kept;
ChartFacility* loaded = nullptr;

// A path starting with a slash is used as it is. Any other path is read against the program's own
// folder, not the working folder, which enter_class changes.
QString module_path()
{
    if (chart_module.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(chart_module);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + chart_module);
}

} // namespace

ChartFacility& chart_facility()
{
    if (loaded)
        return *loaded;
    auto loader = std::make_unique<QPluginLoader>(module_path());
    QObject* instance = loader->instance();
    auto* facility = qobject_cast<ChartFacility*>(instance);
    // Anything but a ChartFacility is unloaded and reported. A plugin of another kind gets its own
    // reason; a failed load gets the loader's error text.
    if (!facility) {
        const QString why = instance ? QStringLiteral("it is not the chart module") : loader->errorString();
        loader->unload();
        throw ChartUnavailable("cannot load the chart module " + module_path().toStdString() + ": " +
                                   why.toStdString(),
                               module_path());
    }
    // The loader is kept so the plugin stays loaded while the facility is in use. Both are set
    // only after the check, so a throw leaves neither set.
    loader_kept = std::move(loader);
    loaded = facility;
    return *loaded;
}

} // namespace classroom

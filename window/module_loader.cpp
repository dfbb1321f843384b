/*
 * Finds, loads and keeps the chart and sheets plug-ins: module_path resolves the configured path,
 * module_instance loads each module once and keeps its loader in loaders_kept, and the two
 * facility getters cast the kept instance to their interface. export_through_sheets wraps the
 * sheets export so that a failure, a failed load included, comes back as the teacher's words
 * rather than as an exception.
 */
#include "module_loader.h"

#include "failure_words.h"
#include "lesson_history.h"
#include "readable_history.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

#include <exception>
#include <map>
#include <memory>

namespace classroom {

QString default_module_path(Module module)
{
    const char* file = module == Module::sheets ? CHENGZHANG_SHEETS_FILE : CHENGZHANG_CHART_FILE;
    return QStringLiteral(CHENGZHANG_CHART_FROM_PROGRAM "/") + QString::fromUtf8(file);
}

namespace {

// Each loaded once per run, and never unloaded.
std::map<Module, std::unique_ptr<QPluginLoader>> loaders_kept;

QString module_path(Module module)
{
    const QString& path = module == Module::sheets ? sheets_module : chart_module;
    // An absolute configured path is used as given; a relative one is taken from the program's own
    // folder, so the module is found wherever the tree is moved.
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + path);
}

std::string module_word(Module module)
{
    return module == Module::sheets ? "sheets" : "chart";
}

} // namespace

QObject& module_instance(Module module, const char* iid)
{
    if (const auto kept = loaders_kept.find(module); kept != loaders_kept.end())
        return *kept->second->instance();
    const QString path = module_path(module);
    auto loader = std::make_unique<QPluginLoader>(path);
    QObject* instance = loader->instance();
    // A plug-in that loads but does not offer `iid` is unloaded and rejected too, so the casts in
    // chart_facility and sheet_facility only ever see a kept instance that passed this check.
    if (!instance || !instance->qt_metacast(iid)) {
        const QString why = instance ? QStringLiteral("it is not the %1 module").arg(QString::fromStdString(module_word(module)))
                                     : loader->errorString();
        loader->unload();
        throw ModuleUnavailable("cannot load the " + module_word(module) + " module " + path.toStdString() + ": " +
                                    why.toStdString(),
                                module, path);
    }
    loaders_kept.emplace(module, std::move(loader));
    return *instance;
}

ChartFacility& chart_facility()
{
    return *qobject_cast<ChartFacility*>(&module_instance(Module::chart, ChartFacility_iid));
}

SheetFacility& sheet_facility()
{
    return *qobject_cast<SheetFacility*>(&module_instance(Module::sheets, SheetFacility_iid));
}

QString export_through_sheets(const QList<ChartPoint>& points, const TableHeading& heading, const QString& path)
{
    try {
        // A history that cannot be read becomes an empty one, so the totals are still exported.
        return sheet_facility().export_table(points, heading, readable_history(read_lesson_history), path);
    } catch (const std::exception& e) {
        return action_failure_words(e);
    }
}

} // namespace classroom

#include "class_place.h"

#include "class_record.h"
#include "known_folders.h"

#include <QDir>
#include <QFileInfo>

// Where a class lives on Windows: the user's documents folder and own
// Start menu, or everything in the portable folder on a stick.

namespace classes {

namespace {

QString known(const std::string& folder)
{
    return QDir::cleanPath(QString::fromStdString(folder));
}

QString program_folder()
{
    return QFileInfo(QString::fromStdString(platform::program_file())).path();
}

// A class's shortcut is named as the teacher knows the class; one whose
// settings cannot be read is named by its id.
QString shortcut_name(const QString& id)
{
    QString name = id;
    try {
        name = read_record(id).name;
    } catch (const std::exception&) {
    }
    return QStringLiteral("成长记录（%1）.lnk").arg(name);
}

} // namespace

QString portable_folder()
{
    const QString folder = program_folder() + QStringLiteral("/分数");
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString documents_folder()
{
    const QString portable = portable_folder();
    return portable.isEmpty() ? known(platform::documents_folder()) : portable;
}

QString own_scores_folder()
{
    const QString portable = portable_folder();
    return portable.isEmpty() ? documents_folder() + QStringLiteral("/成长记录") : portable;
}

QString classes_folder()
{
    const QString portable = portable_folder();
    if (!portable.isEmpty())
        return portable + QStringLiteral("/班级设置");
    return known(platform::local_application_data()) + QStringLiteral("/chengzhang/classes");
}

// A portable program's class shortcuts stay beside it on the stick: the
// computer's Start menu is forgotten at its next start.
QString menu_entry_path(const QString& id)
{
    const QString portable = portable_folder();
    const QString folder = portable.isEmpty() ? known(platform::start_menu_programs())
                                              : program_folder();
    return folder + u'/' + shortcut_name(id);
}

// The shortcut takes the program's own icon; the class's picture stays
// with its settings.
QString icon_path(const QString& id)
{
    return class_folder(id) + QStringLiteral("/icon.svg");
}

QString scores_folder_for(const QString& class_name)
{
    return own_scores_folder() + u'/' + class_name;
}

} // namespace classes

#include "own_folder.h"

#include "class_error.h"
#include "class_place.h"
#include "known_folders.h"
#include "user_files.h"
#include "working_folder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace classroom {

namespace {

// The scores folders this account's program has started in, one a line: a
// folder used before that is gone was moved, renamed or removed, and a new
// empty one in its place would start every name at 0 and hide the scores.
QString used_folders_file()
{
    return QString::fromStdString(platform::local_application_data()) + QStringLiteral("/chengzhang/scores-folders");
}

QStringList used_folders()
{
    QFile file(used_folders_file());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Remembering is best effort: a computer that forgets everything at its
// next start forgets this too, and the folder still works.
void remember(const QString& folder)
{
    QStringList used = used_folders();
    if (used.contains(folder))
        return;
    used << folder;
    try {
        classes::make_folders(QFileInfo(used_folders_file()).path());
        classes::write_file(used_folders_file(), (used.join(u'\n') + u'\n').toUtf8());
    } catch (const classes::ClassError&) {
    }
}

void make_own_folder(const QString& folder)
{
    if (!QFileInfo(QFileInfo(folder).path()).isDir() || used_folders().contains(folder))
        throw UnusableFolder(folder, ENOENT);
    try {
        classes::make_folders(folder);
    } catch (const classes::ClassError&) {
        throw UnusableFolder(folder, EACCES);
    }
}

} // namespace

void enter_own_folder()
{
    const QString folder = classes::own_scores_folder();
    const bool portable = !classes::portable_folder().isEmpty();
    if (!QFileInfo(folder).isDir())
        make_own_folder(folder);
    enter_working_folder(folder);
    if (!portable)
        remember(folder);
}

} // namespace classroom

#include "class_start.h"

#include "class_error.h"
#include "class_place.h"
#include "class_record.h"
#include "name_text.h"
#include "roster_pieces.h"
#include "user_files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace classroom {

namespace {

using classes::ClassError;

scores::Name roster_text(const QStringList& names)
{
    QString text;
    for (const QString& piece : roster_generation::roster_pieces(names))
        text += piece;
    return to_name(text);
}

// A scores folder gone missing is made again, but only inside the folder
// it was made in (the documents folder, two levels up): with that gone too
// (a stick not plugged in, a network folder not mounted), nothing is made
// in its place on the computer's own disk, where the scores would hide.
void enter_scores_folder(const QString& folder)
{
    const QString documents = QFileInfo(QFileInfo(folder).path()).path();
    if (!QFileInfo(documents).isDir())
        throw ClassError(ClassError::Kind::system, documents,
                         QStringLiteral("这个文件夹不在了（可能在没有插上的 U 盘上，或者是没有连上的网络文件夹）"));
    classes::make_folders(folder);
    if (::chdir(QFile::encodeName(folder).constData()) != 0)
        throw ClassError(ClassError::Kind::system, folder, classes::system_cause(errno));
}

} // namespace

std::string banner_name(const OwnClass& own)
{
    return own.school.empty() ? own.name.toStdString() : own.school;
}

DesktopIdentity enter_class(const QString& id)
{
    if (!classes::is_class_id(id))
        throw ClassError(ClassError::Kind::missing, {},
                         id.isEmpty() ? QStringLiteral("--class 后面缺少班级代号")
                                      : QStringLiteral("没有代号为“%1”的班级").arg(id));
    const classes::ClassRecord record = classes::read_record(id);
    const QStringList names = classes::read_names(id);
    enter_scores_folder(record.scores_folder);
    own_class = OwnClass{roster_text(names), record.school.toStdString(), record.name};
    return {classes::window_class(id), classes::desktop_id(id)};
}

} // namespace classroom

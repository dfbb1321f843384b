#include "class_start.h"

#include "class_error.h"
#include "class_place.h"
#include "class_record.h"
#include "name_text.h"
#include "roster_pieces.h"
#include "user_files.h"

#include <QFile>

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

} // namespace

DesktopIdentity enter_class(const QString& id)
{
    if (!classes::is_class_id(id))
        throw ClassError(ClassError::Kind::missing, {},
                         id.isEmpty() ? QStringLiteral("--class 后面缺少班级代号")
                                      : QStringLiteral("没有代号为“%1”的班级").arg(id));
    const classes::ClassRecord record = classes::read_record(id);
    const QStringList names = classes::read_names(id);
    classes::make_folders(record.scores_folder);
    if (::chdir(QFile::encodeName(record.scores_folder).constData()) != 0)
        throw ClassError(ClassError::Kind::system, record.scores_folder, classes::system_cause(errno));
    own_class = OwnClass{roster_text(names), record.school.toStdString(), record.name};
    return {classes::window_class(id), classes::desktop_id(id)};
}

} // namespace classroom

/*
 * Starts a run for one class: checks the id, reads its record and names, enters its scores folder,
 * then sets own_class and hands back how the desktop knows the class's window.
 */
#include "class_start.h"

#include "class_error.h"
#include "class_place.h"
#include "class_record.h"
#include "name_text.h"
#include "roster_pieces.h"
#include "working_folder.h"

namespace classroom {

namespace {

using classes::ClassError;

// The roster's pieces are joined with nothing between them before becoming one name.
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
    // An empty id and an unknown id both fail as missing, with different words for the teacher.
    if (!classes::is_class_id(id))
        throw ClassError(ClassError::Kind::missing, {},
                         id.isEmpty() ? QStringLiteral("--class 后面缺少班级代号")
                                      : QStringLiteral("没有代号为“%1”的班级").arg(id));
    // Both reads come before entering the folder, so a damaged record throws while the working
    // folder is unchanged.
    const classes::ClassRecord record = classes::read_record(id);
    const QStringList names = classes::read_names(id);
    // Made with the class: one missing now is never made again here.
    enter_working_folder(record.scores_folder);
    // Set only after the folder is entered, so any throw above leaves own_class as it was.
    own_class = OwnClass{roster_text(names), record.school.toStdString(), record.name};
    return {classes::window_class(id), classes::desktop_id(id)};
}

} // namespace classroom

/*
 * Builds a class's folder and desktop names from its id, and checks the form of an id.
 */
#include "class_place.h"

#include <QRegularExpression>

namespace classes {

QString class_folder(const QString& id)
{
    return classes_folder() + u'/' + id;
}

QString desktop_id(const QString& id)
{
    // Parts of a D-Bus name take no "-".
    return QStringLiteral("org.chengzhang.Chengzhang.Own.") + QString(id).replace(u'-', u'_');
}

QByteArray window_class(const QString& id)
{
    // toLatin1 suits ids, which is_class_id limits to ASCII.
    return "chengzhang-" + id.toLatin1();
}

bool is_class_id(const QString& id)
{
    static const QRegularExpression form(QStringLiteral("^[a-z0-9][a-z0-9-]*$"));
    // Limits an id to 64 characters as well as to the pattern.
    return id.size() <= 64 && form.match(id).hasMatch();
}

} // namespace classes

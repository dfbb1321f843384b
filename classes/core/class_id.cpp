/*
 * Derives a class's id from its name's SHA-256 and recognises ids of that form.
 */
#include "class_id.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace classes {

QString class_id_for(const QString& class_name, const QStringList& taken)
{
    const QByteArray digest = QCryptographicHash::hash(class_name.toUtf8(), QCryptographicHash::Sha256);
    const QString base = QStringLiteral("class-") + QString::fromLatin1(digest.left(4).toHex());
    QString id = base;
    // Numbering begins at 2: with the base taken the id becomes base-2, and with both taken it
    // becomes base-3.
    for (int n = 2; taken.contains(id); ++n)
        id = base + u'-' + QString::number(n);
    return id;
}

bool is_generated_id(const QString& text)
{
    // The form class_id_for produces; a suffix number never begins with 0.
    static const QRegularExpression form(QStringLiteral("^class-[0-9a-f]{8}(-[1-9][0-9]*)?$"));
    return form.match(text).hasMatch();
}

} // namespace classes

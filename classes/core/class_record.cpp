#include "class_record.h"

#include "class_error.h"
#include "class_place.h"
#include "names_text.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace classes {

namespace {

using Kind = ClassError::Kind;

// The whole file, or a ClassError: missing when it is not there.
QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const bool gone = !QFile::exists(path);
        throw ClassError(gone ? Kind::missing : Kind::system, path,
                         gone ? QStringLiteral("文件不存在") : file.errorString());
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ClassError(Kind::system, path, file.errorString());
    return bytes;
}

QString text_field(const QJsonObject& object, const char* key, const QString& path)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString() || value.toString().isEmpty())
        throw ClassError(Kind::damaged, path, QStringLiteral("设置里缺少“%1”").arg(QLatin1String(key)));
    return value.toString();
}

} // namespace

QString record_path(const QString& id)
{
    return class_folder(id) + QStringLiteral("/class.json");
}

QString names_path(const QString& id)
{
    return class_folder(id) + QStringLiteral("/names.txt");
}

QByteArray record_bytes(const ClassRecord& record)
{
    const QJsonObject object{
        {QStringLiteral("name"), record.name},
        {QStringLiteral("school"), record.school},
        {QStringLiteral("keep_order"), record.keep_order},
        {QStringLiteral("scores_folder"), record.scores_folder},
    };
    return QJsonDocument(object).toJson();
}

ClassRecord read_record(const QString& id)
{
    const QString path = record_path(id);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file_bytes(path), &error);
    if (error.error != QJsonParseError::NoError)
        throw ClassError(Kind::damaged, path,
                         QStringLiteral("设置文件已损坏（第 %1 个字节：%2）").arg(error.offset + 1).arg(error.errorString()));
    if (!document.isObject())
        throw ClassError(Kind::damaged, path, QStringLiteral("设置文件已损坏"));
    const QJsonObject object = document.object();
    ClassRecord record;
    record.id = id;
    record.name = text_field(object, "name", path);
    record.school = text_field(object, "school", path);
    record.scores_folder = text_field(object, "scores_folder", path);
    record.keep_order = object.value(QLatin1String("keep_order")).toBool();
    return record;
}

QByteArray names_bytes(const QStringList& names)
{
    return (names.join(u'\n') + u'\n').toUtf8();
}

QStringList read_names(const QString& id)
{
    const QString path = names_path(id);
    // Stored in the order the program uses: read in that order.
    const names::NamesRead read = names::read_names_text(path, file_bytes(path), true);
    if (!read.ok())
        throw ClassError(Kind::damaged, path,
                         read.faults.isEmpty() ? QStringLiteral("名单里没有名字") : read.faults.join(u'\n'));
    return read.names;
}

} // namespace classes

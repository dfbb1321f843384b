/*
 * Reads and writes a class's two files: record_bytes and read_record carry the settings as a JSON
 * object, while names_bytes and read_names carry the list as UTF-8 lines. Both readers go through
 * file_bytes, which caps the size and maps each failure to a ClassError kind. read_record throws
 * unless the name and the scores folder are non-empty text, the folder is absolute and the school
 * is text, so every record it returns has those.
 */
#include "class_record.h"

#include "class_error.h"
#include "class_place.h"
#include "file_bytes.h"
#include "names_text.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>

namespace classes {

namespace {

using Kind = ClassError::Kind;

// More than the most names of their longest: not a class's file.
constexpr qint64 class_file_most = 4 * 1024 * 1024;

// The whole file, or a ClassError: missing when it is not there.
QByteArray file_bytes(const QString& path)
{
    // Reads at most class_file_most bytes; the reader reports an errno in `error` and any other
    // problem in `fault`.
    names::FileBytes in = names::read_file_bytes(path, class_file_most, QStringLiteral("文件"));
    // ENOENT is checked first so that an absent file counts as missing rather than as a system
    // fault.
    if (in.error == ENOENT)
        throw ClassError(Kind::missing, path, QStringLiteral("文件不存在"));
    if (in.error != 0)
        throw ClassError(Kind::system, path, system_cause(in.error));
    // Any fault the reader reports is treated here as the size cap being passed.
    if (!in.fault.isEmpty())
        throw ClassError(Kind::damaged, path, QStringLiteral("文件太大，不是这个程序写的"));
    return std::move(in.bytes);
}

// The text under `key`, or a ClassError naming it as the teacher knows it.
QString text_field(const QJsonObject& object, const char* key, const QString& what, const QString& path)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // A value that is not text, or is empty text, counts as missing.
    if (!value.isString() || value.toString().isEmpty())
        throw ClassError(Kind::damaged, path, QStringLiteral("设置文件里缺少%1").arg(what));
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
    // The whole object is written at once, and read_record reads back the same four keys.
    return QJsonDocument(object).toJson();
}

ClassRecord read_record(const QString& id)
{
    const QString path = record_path(id);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file_bytes(path), &error);
    // The offset counts from zero, so a fault at the first byte is reported as byte 1.
    if (error.error != QJsonParseError::NoError)
        throw ClassError(Kind::damaged, path,
                         QStringLiteral("设置文件已损坏（第 %1 个字节起读不下去）").arg(error.offset + 1));
    if (!document.isObject())
        throw ClassError(Kind::damaged, path, QStringLiteral("设置文件已损坏"));
    const QJsonObject object = document.object();
    ClassRecord record;
    record.id = id;
    record.name = text_field(object, "name", QStringLiteral("班级名称"), path);
    // An empty school is allowed, but the key must hold text; an absent key gives an undefined
    // value, which is refused.
    const QJsonValue school = object.value(QLatin1String("school"));
    if (!school.isString())
        throw ClassError(Kind::damaged, path, QStringLiteral("设置文件里缺少学校名称"));
    record.school = school.toString();
    record.scores_folder = text_field(object, "scores_folder", QStringLiteral("成绩文件夹"), path);
    // A folder relative to wherever the program happens to start is no place for scores.
    if (!QDir::isAbsolutePath(record.scores_folder))
        throw ClassError(Kind::damaged, path,
                         QStringLiteral("设置文件已损坏（成绩文件夹“%1”不是完整的位置）").arg(record.scores_folder));
    // An absent or non-boolean keep_order reads as false.
    record.keep_order = object.value(QLatin1String("keep_order")).toBool();
    return record;
}

QByteArray names_bytes(const QStringList& names)
{
    // Ends with a newline after the last name: 甲 and 乙 become "甲\n乙\n".
    return (names.join(u'\n') + u'\n').toUtf8();
}

QStringList read_names(const QString& id)
{
    const QString path = names_path(id);
    // Stored in the order the program uses: read in that order.
    const names::NamesRead read = names::read_names_text(path, file_bytes(path), true);
    // A failed read with no faults is a file holding no names.
    if (!read.ok())
        throw ClassError(Kind::damaged, path,
                         read.faults.isEmpty() ? QStringLiteral("名单里没有名字") : read.faults.join(u'\n'));
    return read.names;
}

} // namespace classes

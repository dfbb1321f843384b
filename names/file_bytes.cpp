#include "file_bytes.h"

#include <QFile>

namespace names {

QString size_words(qint64 bytes)
{
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    return QStringLiteral("%1 KB").arg(bytes / 1024);
}

FileBytes read_file_bytes(const QString& path, qint64 most)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("无法读取名单文件：") + in.errorString()};
    // A pipe or a growing file has no size to trust: at most one byte
    // beyond the limit is read either way.
    QByteArray bytes = in.read(most + 1);
    if (in.error() != QFileDevice::NoError)
        return {{}, QStringLiteral("无法读取名单文件：") + in.errorString()};
    if (bytes.size() > most)
        return {{}, QStringLiteral("文件太大（超过 %1），不像是一个名单文件").arg(size_words(most))};
    return {bytes, {}};
}

} // namespace names

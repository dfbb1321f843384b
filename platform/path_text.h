#pragma once

// A path between Qt and the file calls: UTF-8 on both systems. (Qt's own
// encodeName gives Windows' ANSI code page, which loses Chinese names on a
// computer set to another language and is not what the wide calls take.)

#include <QByteArray>
#include <QString>

namespace platform {

inline QByteArray path_bytes(const QString& path)
{
    return path.toUtf8();
}

inline QString path_text(const QByteArray& path)
{
    return QString::fromUtf8(path);
}

} // namespace platform

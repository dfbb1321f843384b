#pragma once

#include <QByteArray>
#include <QString>

namespace names {

// The bytes of a file, or why not: the system's reason, or that it holds
// more than `most` bytes (then no more than that is read).
struct FileBytes {
    QByteArray bytes;
    QString fault;   // empty when read
};

FileBytes read_file_bytes(const QString& path, qint64 most);

// "1 MB" as the teacher reads sizes.
QString size_words(qint64 bytes);

} // namespace names

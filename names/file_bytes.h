#pragma once

#include <QByteArray>
#include <QString>

namespace names {

// The bytes of a file, or why not: the system's reason (errno in `error`),
// or that it holds more than `most` bytes (then no more than that is read).
struct FileBytes {
    QByteArray bytes;
    QString fault;   // empty when read
    int error = 0;   // errno of the call that failed, 0 when none did
};

// `what` names the file in the fault: "无法读取<what>：<reason>".
FileBytes read_file_bytes(const QString& path, qint64 most, const QString& what = QStringLiteral("名单文件"));

// Why a names file of at most `most` bytes cannot be read, or an empty
// text; for the readers that hand the path on to a library.
QString unreadable_fault(const QString& path, qint64 most);

// "1 MB" as the teacher reads sizes.
QString size_words(qint64 bytes);

} // namespace names

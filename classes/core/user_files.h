#pragma once

#include <QByteArray>
#include <QString>

namespace classes {

// Files and folders of a class, made for the user alone. Each throws
// ClassError (system) with the path and the system's cause.

// Makes `path` and every missing folder above it with mode 0700; folders
// that exist keep their mode. Returns whether `path` itself was made.
bool make_folders(const QString& path);

// Writes `bytes` to a new file of mode 0600 that replaces `path` whole only
// once it is written and flushed.
void write_file(const QString& path, const QByteArray& bytes);

// Removes the file `path`; one that is gone already is no failure.
void remove_file(const QString& path);

} // namespace classes

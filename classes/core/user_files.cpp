#include "user_files.h"

#include "class_error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace classes {

namespace {

using Kind = ClassError::Kind;

} // namespace

bool make_folders(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    bool made = false;
    for (qsizetype at = clean.indexOf(u'/', 1); ; at = clean.indexOf(u'/', at + 1)) {
        const QString folder = at < 0 ? clean : clean.left(at);
        made = ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0;
        if (!made && errno != EEXIST)
            throw ClassError(Kind::system, folder, system_cause(errno));
        if (at < 0)
            break;
    }
    struct stat status {};
    if (::stat(QFile::encodeName(clean).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        throw ClassError(Kind::system, clean, QStringLiteral("这里已有一个同名的文件，不是文件夹"));
    return made;
}

void write_file(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         file.write(bytes) == bytes.size() && file.commit();
    if (!written)
        throw ClassError(Kind::system, path, file.errorString());
}

void remove_file(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw ClassError(Kind::system, path, system_cause(errno));
}

} // namespace classes

#include "user_files.h"

#include "path_text.h"
#include "file_calls.h"

#include "class_error.h"

#include <QDir>
#include <QFile>

#include <cerrno>

namespace classes {

namespace {

using Kind = ClassError::Kind;

// errno of the write or the sync that failed, or 0.
int write_all(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = platform::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        done += n;
    }
    return platform::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

bool make_folders(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    bool made = false;
    // After a Windows drive's own folder ("C:/"), which is never made.
    const qsizetype first = clean.size() > 2 && clean[1] == u':' ? 3 : 1;
    for (qsizetype at = clean.indexOf(u'/', first); ; at = clean.indexOf(u'/', at + 1)) {
        const QString folder = at < 0 ? clean : clean.left(at);
        made = platform::mkdir(platform::path_bytes(folder).toStdString(), 0700) == 0;
        if (!made && errno != EEXIST)
            throw ClassError(Kind::system, folder, system_cause(errno));
        if (at < 0)
            break;
    }
    platform::Stat status {};
    if (platform::stat(platform::path_bytes(clean).toStdString(), status) != 0 || !S_ISDIR(status.st_mode))
        throw ClassError(Kind::system, clean, QStringLiteral("这里已有一个同名的文件，不是文件夹"));
    return made;
}

void write_file(const QString& path, const QByteArray& bytes)
{
    // Written beside the file and renamed over it, so that a failure
    // leaves the file as it was; by hand rather than with QSaveFile, whose
    // failures come as English text without errno.
    std::string temporary = platform::path_bytes(path).toStdString() + ".";
    const int fd = platform::create_unique(temporary);
    if (fd < 0)
        throw ClassError(Kind::system, path, system_cause(errno));
    int failure = write_all(fd, bytes);
    if (platform::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && platform::rename(temporary, platform::path_bytes(path).toStdString()) != 0)
        failure = errno;
    if (failure != 0) {
        platform::unlink(temporary);
        throw ClassError(Kind::system, path, system_cause(failure));
    }
}

void remove_file(const QString& path)
{
    if (platform::unlink(platform::path_bytes(path).toStdString()) != 0 && errno != ENOENT)
        throw ClassError(Kind::system, path, system_cause(errno));
}

} // namespace classes

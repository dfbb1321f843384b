#include "file_bytes.h"

#include "path_text.h"
#include "file_calls.h"

#include "system_words.h"

#include <QFile>

#include <cerrno>

namespace names {

namespace {

// A file opened for reading; closed on every way out.
class ReadFd {
public:
    // Through the file calls, whose Windows side opens the UTF-8 path by its
    // wide form: the C library's narrow open would read it in the ANSI code page.
    explicit ReadFd(const QString& path)
        : fd_(platform::open(platform::path_bytes(path).toStdString(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadFd()
    {
        if (fd_ >= 0)
            platform::close(fd_);
    }
    ReadFd(const ReadFd&) = delete;
    ReadFd& operator=(const ReadFd&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// errno for a file that cannot be read as a file, or 0: a folder opens
// read-only, and the libraries would read it as a broken file.
int stat_error(int fd, platform::Stat& status)
{
    if (platform::fstat(fd, status) != 0)
        return errno;
    return S_ISDIR(status.st_mode) ? EISDIR : 0;
}

FileBytes failed(const QString& what, int error)
{
    return {{}, QStringLiteral("无法读取") + what + QStringLiteral("：") + scores::system_words(error), error};
}

QString too_big(qint64 most)
{
    return QStringLiteral("文件太大（超过 %1），不像是一个名单文件").arg(size_words(most));
}

} // namespace

QString size_words(qint64 bytes)
{
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    return QStringLiteral("%1 KB").arg(bytes / 1024);
}

FileBytes read_file_bytes(const QString& path, qint64 most, const QString& what)
{
    // A folder opens and fails at the read, with EISDIR.
    const ReadFd in(path);
    if (in.fd() < 0)
        return failed(what, errno);
    // A pipe or a growing file has no size to trust: at most one byte
    // beyond the limit is read either way.
    QByteArray bytes(most + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t n = platform::read(in.fd(), bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(what, errno);
        if (n == 0)
            break;
        got += n;
    }
    if (got > most)
        return {{}, too_big(most), 0};
    bytes.truncate(got);
    return {bytes, {}, 0};
}

QString unreadable_fault(const QString& path, qint64 most)
{
    const ReadFd in(path);
    platform::Stat status {};
    if (in.fd() < 0)
        return failed(QStringLiteral("名单文件"), errno).fault;
    if (const int error = stat_error(in.fd(), status); error != 0)
        return failed(QStringLiteral("名单文件"), error).fault;
    if (status.st_size > most)
        return too_big(most);
    return {};
}

} // namespace names

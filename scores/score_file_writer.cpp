#include "score_file.h"

#include "error.h"
#include "posix_file.h"
#include "score_stream.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace scores {

namespace {

std::string qt_failure(const QFileDevice& file)
{
    return file.errorString().toStdString();
}

// For a target that exists but is not a regular file (a device, a FIFO):
// it is written in place, never replaced, and never waited for.
void write_in_place(const std::string& target, std::string_view bytes)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw ScoreError(os_failure("cannot open for writing", errno));
    FileDescriptor file(fd);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    write_all(fd, bytes);
    sync_file(fd, "the file");
    if (file.close() != 0)
        throw ScoreError(os_failure("cannot close", errno));
}

// A temporary file beside the target, flushed to disk and renamed over it;
// where the folder takes no new file, QSaveFile writes the target in place.
// QSaveFile ignores failed syncs and may commit after a failed final flush,
// so the bytes and the sync are checked here, the write cancelled on any
// failure, and the folder synced after the rename.
void replace_file(const std::string& target, std::string_view bytes)
{
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(target)));
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw ScoreError("cannot open for writing: " + qt_failure(file));
    // Unbuffered, so QSaveFile holds no bytes of its own: writing its
    // descriptor directly gives every failure with the system's text.
    try {
        write_all(file.handle(), bytes);
        sync_file(file.handle(), "the file");
    } catch (const ScoreError&) {
        file.cancelWriting();
        throw;
    }
    if (!file.commit())
        throw ScoreError("cannot replace the file: " + qt_failure(file));
    sync_folder_of(target);
}

void write_bytes(const std::string& target, std::string_view bytes)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        replace_file(target, bytes);
    } else if (S_ISDIR(st.st_mode)) {
        throw ScoreError(os_failure("cannot write", EISDIR));
    } else if (S_ISREG(st.st_mode)) {
        replace_file(target, bytes);
    } else {
        write_in_place(target, bytes);
    }
}

} // namespace

void write_score_file(const ScoreTable& table, const std::string& path)
{
    const std::string bytes = encode_score_stream(table);
    try {
        write_bytes(follow_links(path), bytes);
    } catch (const ScoreError& e) {
        throw e.in_file(path);
    }
}

} // namespace scores

/*
 * Holds another lesson's record for appending under its lock. The constructor opens and locks the
 * file. record() reads the current lines once and caches them, and append writes a mark, syncs it
 * and drops that cache so the next record() sees the new line.
 */
#include "held_record.h"

#include "path_text.h"
#include "file_calls.h"

#include "ended_lessons.h"
#include "error.h"
#include "lesson_record.h"
#include "file_io.h"
#include "record_folder.h"
#include "record_io.h"
#include "record_line.h"
#include "record_reader.h"

#include <QFile>

#include <cerrno>

namespace history {

namespace {

// A lesson is a few kilobytes; its marks are read again from a bounded
// read like the finder's.
constexpr std::uint64_t most_read = std::uint64_t{8} << 20;

} // namespace

HeldRecord::HeldRecord(QString path) : path_(std::move(path))
{
    const std::string name = platform::path_bytes(path_).toStdString();
    // O_NOFOLLOW and the regular-file check below refuse links and devices, and O_NONBLOCK keeps
    // the open from waiting on a FIFO.
    scores::FileDescriptor fd(platform::open(name, O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0)
        throw scores::ScoreError(scores::Step::open, errno, "cannot open the record " + name);
    platform::Stat st {};
    if (platform::fstat(fd.get(), st) != 0 || !S_ISREG(st.st_mode))
        throw scores::ScoreError(scores::Step::not_a_file, 0, "the record " + name + " is no regular file");
    lock_record(fd.get(), name);
    // The descriptor is released only once the lock is held, so a throwing lock_record still
    // closes it.
    fd_ = fd.release();
}

HeldRecord::~HeldRecord()
{
    scores::FileDescriptor closing(fd_);
}

const RecordFile& HeldRecord::record()
{
    if (!record_)
        record_ = read_record_file(path_, ReadLimits{.max_bytes = most_read});
    return *record_;
}

void HeldRecord::append(const Mark& mark)
{
    const std::string name = platform::path_bytes(path_).toStdString();
    const std::string line = mark_line(mark);
    scores::write_all(fd_, (ends_its_line(fd_, name) ? "" : "\n") + line, scores::Step::write);
    sync_record(fd_, name);
    record_.reset();
    if (ends_lesson(mark.kind))
        note_ended(record_folder_of(path_), record_id_of(path_));
}

void append_mark(const QString& record_path, const Mark& mark)
{
    HeldRecord(record_path).append(mark);
}

} // namespace history

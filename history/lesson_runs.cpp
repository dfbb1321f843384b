#include "lesson_runs.h"

#include "path_text.h"
#include "file_calls.h"

#include "file_io.h"
#include "process_stat.h"

#include <QFile>

#include <cerrno>

namespace history {

namespace {

constexpr std::int64_t school_day_msecs = std::int64_t{12} * 60 * 60 * 1000;

// A lock that another open file holds: the lesson's program keeps its
// record open and locked as long as it runs. Any other answer (a file
// system without locks) proves nothing, and the process is asked next.
bool lock_held(const QString& record_path)
{
    const std::string name = platform::path_bytes(record_path).toStdString();
    const scores::FileDescriptor file(platform::open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return false;
    return platform::flock(file.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

} // namespace

bool lesson_may_run(const QString& record_path, const RecordEnd& end, const FinderContext& context)
{
    if (lock_held(record_path))
        return true;
    const LessonHeader& header = end.header;
    if (header.computer == context.computer)
        return header.boot == context.boot && process_lives(header.process, header.process_start);
    // Recorded on another computer of a network folder: the lock taken
    // there need not reach this computer, and its processes are not ours
    // to see. A lesson lasts less than a school day; one whose last line is
    // older than that has ended there.
    return context.now.utc_msecs - end.last_moment.utc_msecs <= school_day_msecs;
}

} // namespace history

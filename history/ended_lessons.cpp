#include "ended_lessons.h"

#include "path_text.h"
#include "file_calls.h"

#include "error.h"
#include "file_io.h"
#include "record_io.h"
#include "record_line.h"

#include <QFile>

#include <string>
#include <string_view>

namespace history {

namespace {

// A term of lessons takes about 10 KB; a list beyond this is not the
// program's.
constexpr std::size_t longest_list = 4 << 20;

std::string path_of(const QString& folder)
{
    return platform::path_bytes(folder + QLatin1Char('/') + ended_list_name).toStdString();
}

// The list's bytes; none where it is missing, too long or no regular file.
std::string read_list(const std::string& path)
{
    try {
        platform::Stat st {};
        const scores::FileDescriptor fd(open_record(path, st));
        if (std::size_t(st.st_size) > longest_list)
            return {};
        return read_at(fd.get(), 0, std::size_t(st.st_size), path);
    } catch (const scores::ScoreError&) {
        return {};
    }
}

} // namespace

void note_ended(const QString& folder, const QString& id)
{
    const std::string path = path_of(folder);
    const scores::FileDescriptor fd(
        platform::open(path, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    platform::Stat st {};
    if (fd.get() < 0 || platform::fstat(fd.get(), st) != 0 || !S_ISREG(st.st_mode))
        return;
    try {
        // After a torn line, the next one starts on a line of its own.
        scores::write_fully(fd.get(), (ends_its_line(fd.get(), path) ? "" : "\n") + ended_line(id));
    } catch (const scores::ScoreError&) {
    }
}

QSet<QString> ended_lessons(const QString& folder)
{
    const std::string bytes = read_list(path_of(folder));
    QSet<QString> ended;
    std::string_view rest = bytes;
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        if (const std::optional<QString> id = parse_ended_line(rest.substr(0, end)))
            ended.insert(*id);
        rest.remove_prefix(end + 1);
    }
    return ended;
}

} // namespace history

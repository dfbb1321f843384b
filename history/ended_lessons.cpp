#include "ended_lessons.h"

#include "posix_file.h"
#include "record_io.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace history {

namespace {

// A term of lessons takes about 10 KB; a list beyond this is not the
// program's.
constexpr std::size_t longest_list = 4 << 20;

std::string path_of(const QString& folder)
{
    return QFile::encodeName(folder + QLatin1Char('/') + ended_list_name).toStdString();
}

std::string check_of(std::string_view bytes)
{
    const uLong crc = ::crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size()));
    char text[9];
    std::snprintf(text, sizeof text, "%08lx", crc & 0xffffffffUL);
    return text;
}

// "<id>\t<crc>\n": the id as its record's name has it, which is ASCII.
std::string line_of(const QString& id)
{
    const std::string text = id.toStdString();
    return text + '\t' + check_of(text) + '\n';
}

std::string read_list(const std::string& path)
{
    scores::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || std::size_t(st.st_size) > longest_list)
        return {};
    std::string bytes(std::size_t(st.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace

void note_ended(const QString& folder, const QString& id)
{
    const std::string path = path_of(folder);
    const scores::FileDescriptor fd(
        ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    try {
        // After a torn line, the next one starts on a line of its own.
        const std::string line = (ends_its_line(fd.get(), path) ? "" : "\n") + line_of(id);
        scores::write_fully(fd.get(), line);
    } catch (const scores::ScoreError&) {
    }
}

QSet<QString> ended_lessons(const QString& folder)
{
    const std::string bytes = read_list(path_of(folder));
    QSet<QString> ended;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos)
            break;
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        const std::size_t tab = line.rfind('\t');
        if (tab != std::string_view::npos && line.substr(tab + 1) == check_of(line.substr(0, tab)))
            ended.insert(QString::fromLatin1(line.data(), qsizetype(tab)));
    }
    return ended;
}

} // namespace history

#include "record_reader.h"

#include "error.h"
#include "posix_file.h"
#include "record_line.h"
#include "record_parser.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace history {

namespace {

constexpr std::size_t read_piece = 256 * 1024;
// The end read for finding lost lessons: many more lines than a lesson's
// closing marks.
constexpr std::size_t end_bytes = 64 * 1024;

std::string local_path(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Opens a record for reading: no link followed, no wait on a FIFO, and
// nothing but a regular file taken. The descriptor is the caller's.
int open_record(const std::string& path, struct stat& st)
{
    scores::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        throw scores::ScoreError(scores::Step::open, errno, "cannot open the record " + path);
    if (::fstat(fd.get(), &st) != 0)
        throw scores::ScoreError(scores::Step::examine, errno, "cannot examine the record " + path);
    if (!S_ISREG(st.st_mode))
        throw scores::ScoreError(scores::Step::not_a_file, 0, "the record " + path + " is no regular file");
    return fd.release();
}

// Up to `size` bytes at `offset`, fewer only at the file's end.
std::string read_at(int fd, std::uint64_t offset, std::size_t size, const std::string& path)
{
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw scores::ScoreError(scores::Step::read, errno, "cannot read the record " + path);
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

// The whole lines of `bytes`, and a last one without its "\n".
std::vector<std::string_view> lines_of(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        lines.push_back(bytes.substr(0, end));
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

struct EndScan {
    bool awards = false;
    bool totals = false;     // a start total among the lines: they reach back to the head
    std::optional<Moment> last;
    QList<Mark> marks;
};

EndScan scan(const std::vector<std::string_view>& lines, std::size_t from)
{
    EndScan seen;
    for (std::size_t i = from; i < lines.size(); ++i) {
        const RecordLine line = parse_line(lines[i]);
        if (const auto* award = std::get_if<AwardLine>(&line)) {
            seen.awards = true;
            seen.last = award->moment;
        } else if (const auto* mark = std::get_if<Mark>(&line)) {
            seen.marks.append(*mark);
            seen.last = mark->moment;
        } else if (std::holds_alternative<StartTotalLine>(line)) {
            seen.totals = true;
        }
    }
    return seen;
}

} // namespace

RecordFile read_record_file(const QString& path, const ReadLimits& limits)
{
    const std::string name = local_path(path);
    struct stat st {};
    const scores::FileDescriptor fd(open_record(name, st));
    RecordParser parser(path, limits);
    std::vector<char> piece(read_piece);
    std::uint64_t offset = 0;
    while (offset < limits.max_bytes) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(piece.size(), limits.max_bytes - offset));
        const ssize_t n = ::read(fd.get(), piece.data(), want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw scores::ScoreError(scores::Step::read, errno, "cannot read the record " + name);
        if (n == 0)
            return parser.finish(false);
        parser.feed(std::string_view(piece.data(), std::size_t(n)));
        offset += std::uint64_t(n);
    }
    char more = 0;
    const bool cut = ::read(fd.get(), &more, 1) > 0;
    return parser.finish(cut);
}

RecordFile read_record_bytes(std::string_view bytes, const QString& path, const ReadLimits& limits)
{
    RecordParser parser(path, limits);
    const bool cut = bytes.size() > limits.max_bytes;
    parser.feed(bytes.substr(0, std::size_t(std::min<std::uint64_t>(bytes.size(), limits.max_bytes))));
    return parser.finish(cut);
}

std::optional<RecordEnd> read_record_end(const QString& path)
{
    const std::string name = local_path(path);
    struct stat st {};
    const scores::FileDescriptor fd(open_record(name, st));
    const auto size = std::uint64_t(st.st_size);
    const std::string head = read_at(fd.get(), 0, max_record_line, name);
    const std::vector<std::string_view> head_lines = lines_of(head);
    if (head_lines.empty() || (head_lines.size() == 1 && head.size() == max_record_line))
        return {};
    const RecordLine first = parse_line(head_lines.front());
    const auto* header = std::get_if<HeaderLine>(&first);
    if (!header || header->totals > ReadLimits{}.max_totals)
        return {};
    RecordEnd end;
    end.header = header->header;
    // The head's last line may be cut off by the read; it is checked like
    // any other and skipped when it does not check.
    const std::size_t after_totals = std::size_t(std::min<std::uint64_t>(header->totals + 1, head_lines.size()));
    EndScan seen = scan(head_lines, after_totals);
    if (size > head.size()) {
        const std::uint64_t from = std::max<std::uint64_t>(size - std::min<std::uint64_t>(size, end_bytes), 1) - 1;
        std::string tail = read_at(fd.get(), from, std::size_t(size - from), name);
        // The first line of the tail is whole only after a "\n".
        const std::size_t whole = tail.find('\n');
        const std::vector<std::string_view> tail_lines =
            lines_of(std::string_view(tail).substr(whole == std::string::npos ? tail.size() : whole + 1));
        const EndScan late = scan(tail_lines, 0);
        // Bytes between the head's last whole line and the tail's first
        // went unseen, unless the tail reaches back into the start totals.
        const std::uint64_t head_whole = head.rfind('\n') + 1;
        const bool gap = from >= head_whole && !late.totals;
        if (!seen.awards && !late.awards && gap)
            seen.awards = !read_record_file(path).awards.isEmpty();
        seen.awards = seen.awards || late.awards;
        seen.marks = late.marks;
        if (late.last)
            seen.last = late.last;
    }
    end.has_awards = seen.awards;
    end.last_marks = seen.marks;
    end.last_moment = seen.last.value_or(end.header.started);
    return end;
}

} // namespace history

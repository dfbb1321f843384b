#include "record_reader.h"

#include "path_text.h"
#include "file_calls.h"

#include "error.h"
#include "file_io.h"
#include "record_io.h"
#include "record_line.h"
#include "record_parser.h"

#include <QFile>

#include <cerrno>

#include <algorithm>
#include <vector>

namespace history {

namespace {

constexpr std::size_t read_piece = 256 * 1024;
// The reads for finding lost lessons: a header line, and many more lines
// than a lesson's closing marks.
constexpr std::size_t head_bytes = 1024;
constexpr std::size_t end_reads[] = {1024, 64 * 1024};

std::string local_path(const QString& path)
{
    return platform::path_bytes(path).toStdString();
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

// Lines read from the last back: the marks after the last award (in their
// order), whether there is one, and the moment of the last whole line.
struct BackScan {
    bool award = false;
    bool reached_start = false;  // a start total or the header came first
    std::optional<Moment> last;
    QList<Mark> marks;
};

BackScan scan_back(const std::vector<std::string_view>& lines)
{
    BackScan seen;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const RecordLine parsed = parse_line(*line);
        if (const auto* award = std::get_if<AwardLine>(&parsed)) {
            seen.award = true;
            seen.last = seen.last.value_or(award->moment);
            break;
        }
        if (const auto* mark = std::get_if<Mark>(&parsed)) {
            seen.marks.prepend(*mark);
            seen.last = seen.last.value_or(mark->moment);
        } else if (std::holds_alternative<StartTotalLine>(parsed) || std::holds_alternative<HeaderLine>(parsed)) {
            seen.reached_start = true;
            break;
        }
    }
    return seen;
}

} // namespace

RecordFile read_record_file(const QString& path, const ReadLimits& limits)
{
    const std::string name = local_path(path);
    platform::Stat st {};
    const scores::FileDescriptor fd(open_record(name, st));
    RecordParser parser(path, limits);
    std::vector<char> piece(read_piece);
    std::uint64_t offset = 0;
    while (offset < limits.max_bytes) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(piece.size(), limits.max_bytes - offset));
        const ssize_t n = platform::read(fd.get(), piece.data(), want);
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
    const bool cut = platform::read(fd.get(), &more, 1) > 0;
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
    platform::Stat st {};
    const scores::FileDescriptor fd(open_record(name, st));
    const auto size = std::uint64_t(st.st_size);
    std::string head = read_at(fd.get(), 0, std::size_t(std::min<std::uint64_t>(size, head_bytes)), name);
    std::size_t header_length = head.find('\n');
    if (header_length == std::string::npos && size > head.size()) {
        head = read_at(fd.get(), 0, std::size_t(std::min<std::uint64_t>(size, max_record_line)), name);
        header_length = head.find('\n');
    }
    if (header_length == std::string::npos && head.size() == max_record_line)
        return {};
    const RecordLine first = parse_line(std::string_view(head).substr(0, header_length));
    const auto* header = std::get_if<HeaderLine>(&first);
    if (!header || header->totals > ReadLimits{}.max_totals)
        return {};
    RecordEnd end;
    end.header = header->header;
    end.last_moment = end.header.started;
    if (header_length == std::string::npos)
        return end;
    // From the end back to the lesson's last award: what came after it is
    // all the finder asks, and a saved lesson ends three lines after it.
    // A short read first, a longer one where that does not reach it.
    const std::uint64_t header_end = header_length + 1;
    for (const std::size_t bytes : end_reads) {
        const std::uint64_t from = std::max(header_end, size - std::min<std::uint64_t>(size, bytes));
        const std::string tail = read_at(fd.get(), from - 1, std::size_t(size - from + 1), name);
        // The tail's first line is whole only after a "\n".
        const std::size_t whole = tail.find('\n');
        const BackScan back = scan_back(lines_of(std::string_view(tail).substr(std::min(whole + 1, tail.size()))));
        end.last_marks = back.marks;
        end.has_awards = back.award;
        end.last_moment = back.last.value_or(end.header.started);
        if (back.award || back.reached_start || from == header_end)
            return end;
    }
    // Only marks in the last lines, which do not reach back to the start:
    // the whole file tells whether an award came before them.
    end.has_awards = !read_record_file(path).awards.isEmpty();
    return end;
}

} // namespace history

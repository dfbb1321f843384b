#include "record_parser.h"

#include "field_text.h"
#include "record_line.h"

#include <algorithm>
#include <cstring>

namespace history {

namespace {

// Equal texts share one string until this many differ; past that (a term
// of ever new totals) each keeps its own, and the table stops growing.
constexpr qsizetype most_shared_texts = 1 << 16;

bool same(const Award& award, const AwardLine& line, const QString& name, const QString& points,
          const QString& total)
{
    return award.moment == line.moment && award.name == name && award.points == points && award.total == total;
}

} // namespace

RecordParser::RecordParser(QString path, const ReadLimits& limits) : limits_(limits)
{
    file_.path = std::move(path);
}

void RecordParser::feed(std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto* end = static_cast<const char*>(std::memchr(bytes.data(), '\n', bytes.size()));
        const std::size_t piece = end ? std::size_t(end - bytes.data()) : bytes.size();
        // A line of max_record_line bytes or more before its "\n" could not have been written, as
        // written lines hold at most max_record_line - 1. Its bytes are dropped as they come, so
        // memory stays bounded.
        if (!overlong_ && partial_.size() + piece >= max_record_line) {
            partial_.clear();
            overlong_ = true;
        }
        // A whole line in this piece, with nothing pending, is parsed straight from the input
        // without a copy.
        if (!overlong_ && end && partial_.empty())
            take(bytes.substr(0, piece));
        else if (!overlong_)
            partial_.append(bytes.data(), piece);
        // An overlong line is never taken, so its number is counted here.
        if (end && overlong_) {
            ++line_;
            skip(DamagedLine::Why::too_long);
            overlong_ = false;
        } else if (end && !partial_.empty()) {
            // The line is taken out of partial_ first, so that partial_ is empty for the next
            // line.
            const std::string line = std::move(partial_);
            partial_.clear();
            take(line);
        }
        // Steps past the "\n" too, where there is one.
        bytes.remove_prefix(end ? piece + 1 : piece);
    }
}

RecordFile RecordParser::finish(bool cut_short)
{
    // A line still too long where the reading stopped is too long
    // whatever follows; a line cut off by the limit is no line yet.
    if (overlong_) {
        ++line_;
        skip(DamagedLine::Why::too_long);
    } else if (!cut_short && !partial_.empty()) {
        take(partial_);
    }
    file_.cut_short = cut_short;
    partial_.clear();
    return std::move(file_);
}

void RecordParser::skip(DamagedLine::Why why)
{
    // Lines past the limit are only counted, so a file of garbage cannot fill memory.
    if (std::uint64_t(file_.damaged.size()) < limits_.max_damaged)
        file_.damaged.append({file_.path, line_, why});
    else
        ++file_.more_damaged;
}

QString RecordParser::shared(std::string_view field)
{
    // fromRawData looks the text up without a copy. The key stored below is a real copy, because
    // the view points into a line that will be gone.
    const QByteArray key = QByteArray::fromRawData(field.data(), qsizetype(field.size()));
    if (const auto found = texts_.constFind(key); found != texts_.cend())
        return *found;
    QString text = field_text(field);
    // Past the cap, a new text is still decoded and returned, just not kept.
    if (texts_.size() < most_shared_texts)
        texts_.insert(QByteArray(field.data(), qsizetype(field.size())), text);
    return text;
}

void RecordParser::take_award(const AwardLine& line)
{
    QString name = shared(line.name), points = shared(line.points), total = shared(line.total);
    // Numbers rising strictly append, which keeps the list sorted by number for the lower_bound
    // below.
    if (file_.awards.isEmpty() || line.number > file_.awards.constLast().number) {
        file_.awards.append({line.number, line.moment, std::move(name), std::move(points), std::move(total)});
        return;
    }
    // A line written again after the stick came back is the same award;
    // any other number out of order is no award of this lesson.
    const auto earlier = std::lower_bound(file_.awards.cbegin(), file_.awards.cend(), line.number,
                                          [](const Award& a, std::uint64_t n) { return a.number < n; });
    // A number already held is dropped silently where its award is identical. A different award
    // under that number, or a number never held, is listed as misplaced.
    if (earlier == file_.awards.cend() || earlier->number != line.number
        || !same(*earlier, line, name, points, total))
        skip(DamagedLine::Why::misplaced);
}

void RecordParser::take(std::string_view line)
{
    ++line_;
    const RecordLine parsed = parse_line(line);
    const bool in_totals = file_.has_header && line_ <= totals_ + 1;
    if (const auto* why = std::get_if<DamagedLine::Why>(&parsed)) {
        skip(*why);
    } else if (const auto* header = std::get_if<HeaderLine>(&parsed)) {
        if (line_ != 1)
            return skip(DamagedLine::Why::misplaced);
        // A header announcing more totals than allowed is not taken. Its start lines then fall
        // outside any range and are misplaced.
        if (header->totals > limits_.max_totals)
            return skip(DamagedLine::Why::unknown);
        file_.has_header = true;
        file_.header = header->header;
        totals_ = header->totals;
    } else if (const auto* start = std::get_if<StartTotalLine>(&parsed)) {
        if (!in_totals)
            return skip(DamagedLine::Why::misplaced);
        file_.header.totals.append({shared(start->name), shared(start->total)});
    } else if (in_totals) {
        skip(DamagedLine::Why::misplaced);
    } else if (const auto* award = std::get_if<AwardLine>(&parsed)) {
        take_award(*award);
    } else {
        file_.marks.append(std::get<Mark>(parsed));
    }
}

} // namespace history

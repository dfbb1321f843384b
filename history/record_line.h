#pragma once

// One line of a lesson's record: fields separated by TAB, the first the
// line's kind in words a teacher opening the file understands, the last
// the CRC-32 of the bytes before it in 8 lowercase hex digits, then "\n".
//   成长记录  1, id, started, computer, boot, process, process start,
//             version, class id, started from, count of 开始 lines (line 1)
//   开始      name, total (lines 2 to count + 1)
//   加分      number, moment, name, points, total
//   正在保存 已保存 已合并保存 加回 已加回 不要了   moment, detail

#include "award.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace history {

// No line the writer gives is longer, with its "\n"; a name of the most
// the lucky-star field takes, escaped throughout, still fits.
inline constexpr std::size_t max_record_line = 256 * 1024;

// Each with its check and "\n"; throw scores::ScoreError for a line
// longer than max_record_line or a moment out of range.
std::string header_line(const LessonHeader& header);  // counts header.totals
std::string start_total_line(const StartTotal& total);
std::string award_line(const Award& award);
std::string mark_line(const Mark& mark);

// What a line holds, its text fields as written (checked), so that the
// reader can share equal texts before it decodes them.
struct HeaderLine {
    LessonHeader header;    // without totals
    std::uint64_t totals = 0;
};
struct StartTotalLine {
    std::string_view name;
    std::string_view total;
};
struct AwardLine {
    std::uint64_t number = 0;
    Moment moment;
    std::string_view name;
    std::string_view points;
    std::string_view total;
};
using RecordLine = std::variant<DamagedLine::Why, HeaderLine, StartTotalLine, AwardLine, Mark>;

// `line` without its "\n", at most max_record_line - 1 bytes.
RecordLine parse_line(std::string_view line);

// A line of the list of ended lessons, "已结束", the lesson's id, the
// check; and back (none where it does not check). The ids are written as
// they are: a record's name has no TAB or line break.
std::string ended_line(const QString& id);
std::optional<QString> parse_ended_line(std::string_view line);

} // namespace history

/*
 * Writes and reads the lines of a lesson's record and of the list of ended lessons. Writers go
 * through LineBuilder: the kind word, TAB-separated fields, then a TAB, the CRC-32 of every byte
 * before that TAB as 8 lowercase hex digits, and "\n". The builder refuses a line over
 * max_record_line. parse_line checks the CRC first, then the UTF-8, then dispatches on the kind
 * word to a parser that wants an exact count of valid fields. Any failure becomes a
 * DamagedLine::Why, not an exception. Award and start-total text fields come back as raw views
 * into the line, for the caller to decode.
 */
#include "record_line.h"

#include "error.h"
#include "field_text.h"
#include "moment_text.h"

#include <zlib.h>

#include <array>
#include <optional>
#include <charconv>
#include <limits>

namespace history {

namespace {

constexpr std::string_view header_word = "成长记录";
constexpr std::string_view start_word = "开始";
constexpr std::string_view award_word = "加分";
// The list of ended lessons' one kind of line.
constexpr std::string_view ended_word = "已结束";
constexpr std::string_view format_version = "1";

// Both mark_word and parse_line search this table. A Mark::Kind without a row here throws when
// written and never parses.
constexpr std::pair<Mark::Kind, std::string_view> mark_words[] = {
    {Mark::Kind::saving, "正在保存"},     {Mark::Kind::saved, "已保存"},    {Mark::Kind::combined, "已合并保存"},
    {Mark::Kind::taking_back, "加回"}, {Mark::Kind::taken_back, "已加回"}, {Mark::Kind::set_aside, "不要了"},
};

std::uint32_t check_of(std::string_view bytes)
{
    // The length is cast to uInt, which holds any line up to max_record_line.
    return std::uint32_t(::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

// Builds a line field by field and closes it with its check.
class LineBuilder {
public:
    explicit LineBuilder(std::string_view kind) : line_(kind) {}
    LineBuilder& text(const QString& field)
    {
        // A text field is escaped by append_field. A raw field below is appended byte for byte, so
        // callers pass only numbers, moments and checked decimals there.
        line_ += '\t';
        append_field(line_, field);
        return *this;
    }
    LineBuilder& raw(std::string_view field)
    {
        line_ += '\t';
        line_ += field;
        return *this;
    }
    LineBuilder& number(std::int64_t value) { return raw(std::to_string(value)); }
    LineBuilder& count(std::uint64_t value) { return raw(std::to_string(value)); }
    LineBuilder& moment(const Moment& value) { return raw(moment_text(value)); }
    LineBuilder& decimal(const QString& value)
    {
        // Checked before writing, so that no points or total is written that the reader's
        // is_decimal would refuse. The message shows at most 40 characters of the value.
        const QByteArray bytes = value.toLatin1();
        if (!is_decimal(std::string_view(bytes.data(), std::size_t(bytes.size()))))
            throw scores::ScoreError("not a decimal number: " + value.left(40).toStdString());
        return raw(std::string_view(bytes.data(), std::size_t(bytes.size())));
    }
    std::string close()
    {
        static constexpr char hex[] = "0123456789abcdef";
        // The check covers the kind word and every field, but not the TAB that will precede the
        // check.
        const std::uint32_t check = check_of(line_);
        line_ += '\t';
        // Shifts from 28 down to 0 give the eight nibbles from the most significant: 0x1a2b3c4d
        // writes "1a2b3c4d".
        for (int shift = 28; shift >= 0; shift -= 4)
            line_ += hex[(check >> shift) & 0xF];
        line_ += '\n';
        // The limit counts the closing "\n".
        if (line_.size() > max_record_line)
            throw scores::ScoreError("a record line of " + std::to_string(line_.size())
                                     + " bytes, longer than the " + std::to_string(max_record_line)
                                     + " a record takes");
        // The line is moved out, so a builder closes only once.
        return std::move(line_);
    }

private:
    std::string line_;
};

// The fields of a line without its check; at most `most` of them, the
// count in `count` (most + 1 where there are more).
template <std::size_t most>
std::size_t split(std::string_view line, std::array<std::string_view, most>& fields)
{
    // The returned count is the kind word plus its fields. Every caller compares it with the
    // array's size, so too few fields fail as surely as too many.
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        // Reached with all slots full and text still to come: with most 3, "a\tb\tc\td" fills a, b
        // and c, then returns 4.
        if (count == most)
            return most + 1;
        fields[count++] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos)
            return count;
        start = tab + 1;
    }
}

template <class Integer>
bool parse_integer(std::string_view field, Integer& value)
{
    // A leading zero is refused: "0" passes, but "007" and "-0" fail, so each number has one
    // written form.
    if (!is_decimal(field) || (field.size() > 1 && (field[field.front() == '-'] == '0')))
        return false;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars fails on overflow and on a minus sign into an unsigned type. The end test refuses
    // anything it leaves, such as a fraction.
    return error == std::errc() && end == field.data() + field.size();
}

// The check in its field, or nothing.
std::optional<std::uint32_t> written_check(std::string_view field)
{
    // Exactly eight digits, lowercase only, the one form close writes.
    if (field.size() != 8)
        return {};
    std::uint32_t value = 0;
    for (const char c : field) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return {};
        value = value << 4 | std::uint32_t(digit);
    }
    return value;
}

template <std::size_t n>
bool all_fields(const std::array<std::string_view, n>& fields, std::initializer_list<std::size_t> texts)
{
    for (const std::size_t i : texts)
        if (!is_field(fields[i]))
            return false;
    return true;
}

RecordLine parse_header(std::string_view body)
{
    std::array<std::string_view, 12> f;
    // A header has 12 fields, counting its kind word. Fields 2, 4, 5, 8, 9 and 10 are texts and
    // must be valid fields.
    if (split(body, f) != f.size() || !all_fields(f, {2, 4, 5, 8, 9, 10}))
        return DamagedLine::Why::unknown;
    HeaderLine line;
    const auto started = parse_moment(f[3]);
    // Only format version "1" is read; any other counts as unknown.
    if (f[1] != format_version || !started || !parse_integer(f[6], line.header.process)
        || !parse_integer(f[7], line.header.process_start) || !parse_integer(f[11], line.totals))
        return DamagedLine::Why::unknown;
    line.header.id = field_text(f[2]);
    line.header.started = *started;
    line.header.computer = field_text(f[4]);
    line.header.boot = field_text(f[5]);
    line.header.version = field_text(f[8]);
    line.header.class_id = field_text(f[9]);
    line.header.started_from = field_text(f[10]);
    return line;
}

RecordLine parse_start_total(std::string_view body)
{
    std::array<std::string_view, 3> f;
    if (split(body, f) != f.size() || !is_field(f[1]) || !is_decimal(f[2]))
        return DamagedLine::Why::unknown;
    return StartTotalLine{f[1], f[2]};
}

RecordLine parse_award(std::string_view body)
{
    std::array<std::string_view, 6> f;
    AwardLine line;
    // Award number 0 is refused.
    if (split(body, f) != f.size() || !parse_integer(f[1], line.number) || line.number == 0
        || !is_field(f[3]) || !is_decimal(f[4]) || !is_decimal(f[5]))
        return DamagedLine::Why::unknown;
    const auto moment = parse_moment(f[2]);
    if (!moment)
        return DamagedLine::Why::unknown;
    line.moment = *moment;
    line.name = f[3];
    line.points = f[4];
    line.total = f[5];
    return line;
}

RecordLine parse_mark(Mark::Kind kind, std::string_view body)
{
    std::array<std::string_view, 3> f;
    if (split(body, f) != f.size() || !is_field(f[2]))
        return DamagedLine::Why::unknown;
    const auto moment = parse_moment(f[1]);
    if (!moment)
        return DamagedLine::Why::unknown;
    // Unlike the other lines, a mark's detail is decoded here.
    return Mark{kind, *moment, field_text(f[2])};
}

std::string_view mark_word(Mark::Kind kind)
{
    for (const auto& [each, word] : mark_words)
        if (each == kind)
            return word;
    // Only a Mark::Kind with no row in mark_words reaches here.
    throw scores::ScoreError("a mark of no known kind");
}

} // namespace

std::string header_line(const LessonHeader& header)
{
    // The count written is that of header.totals; the start-total lines themselves are written one
    // by one with start_total_line.
    return LineBuilder(header_word)
        .raw(format_version)
        .text(header.id)
        .moment(header.started)
        .text(header.computer)
        .text(header.boot)
        .number(header.process)
        .number(header.process_start)
        .text(header.version)
        .text(header.class_id)
        .text(header.started_from)
        .count(std::uint64_t(header.totals.size()))
        .close();
}

std::string start_total_line(const StartTotal& total)
{
    return LineBuilder(start_word).text(total.first).decimal(total.second).close();
}

std::string award_line(const Award& award)
{
    return LineBuilder(award_word)
        .count(award.number)
        .moment(award.moment)
        .text(award.name)
        .decimal(award.points)
        .decimal(award.total)
        .close();
}

std::string mark_line(const Mark& mark)
{
    return LineBuilder(mark_word(mark.kind)).moment(mark.moment).text(mark.detail).close();
}

namespace {

// The line before its check, where the check matches it.
std::optional<std::string_view> checked_body(std::string_view line)
{
    // The check is whatever follows the last TAB. A line with no TAB has no check and fails.
    const std::size_t last_tab = line.rfind('\t');
    if (last_tab == std::string_view::npos)
        return std::nullopt;
    const std::string_view body = line.substr(0, last_tab);
    const auto check = written_check(line.substr(last_tab + 1));
    if (!check || *check != check_of(body))
        return std::nullopt;
    return body;
}

} // namespace

std::string ended_line(const QString& id)
{
    return LineBuilder(ended_word).text(id).close();
}

std::optional<QString> parse_ended_line(std::string_view line)
{
    const std::optional<std::string_view> body = checked_body(line);
    const std::string_view prefix = ended_word;
    // The body must be the kind word, a TAB and the id. Everything after that TAB is taken as the
    // id, unsplit.
    if (!body || !is_utf8(*body) || !body->starts_with(prefix) || body->size() == prefix.size()
        || (*body)[prefix.size()] != '\t')
        return std::nullopt;
    return QString::fromUtf8(body->data() + prefix.size() + 1, qsizetype(body->size() - prefix.size() - 1));
}

RecordLine parse_line(std::string_view line)
{
    const std::optional<std::string_view> checked = checked_body(line);
    if (!checked)
        return DamagedLine::Why::check;
    const std::string_view body = *checked;
    if (!is_utf8(body))
        return DamagedLine::Why::encoding;
    // The kind is the text before the first TAB, or the whole body where there is none.
    const std::string_view kind = body.substr(0, body.find('\t'));
    if (kind == award_word)
        return parse_award(body);
    if (kind == start_word)
        return parse_start_total(body);
    if (kind == header_word)
        return parse_header(body);
    // Mark words are tried last, after the three other kinds.
    for (const auto& [each, word] : mark_words)
        if (kind == word)
            return parse_mark(each, body);
    return DamagedLine::Why::unknown;
}

} // namespace history

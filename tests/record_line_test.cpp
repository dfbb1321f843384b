// A record line's text form: every name comes back as it was, the escapes
// are the only form of what they stand for, and a moment reads back as the
// instant and offset it was written with.
#include "error.h"
#include "field_text.h"
#include "moment_text.h"
#include "qstring_print.h"
#include "record_line.h"
#include "record_samples.h"

#include <gtest/gtest.h>

#include <variant>

using namespace history;
using testing_support::sample_award;

namespace {

// Builds a QString from raw UTF-16 code units, one QChar each, so a row can hold NUL, other
// controls and unpaired surrogates exactly as given rather than through UTF-8 text.
QString units(std::initializer_list<char16_t> list)
{
    QString text;
    for (const char16_t u : list)
        text += QChar(u);
    return text;
}

struct NameRow {
    const char* label;
    QString name;
    std::string field;  // its field form; empty where not checked byte for byte
};

class NameRoundTrip : public testing::TestWithParam<NameRow> {};

// Writes an award carrying the name, reads the line back and expects the name, number and moment
// unchanged, and the escaped field byte for byte where the row gives one.
TEST_P(NameRoundTrip, award_line_gives_the_name_back)
{
    const NameRow& row = GetParam();
    const Award award = sample_award(7, row.name, QStringLiteral("3"), QStringLiteral("12"));
    const std::string line = award_line(award);
    ASSERT_EQ(line.back(), '\n');
    // The first '\n' must be the last byte, so any line break in the name has to have been escaped
    // rather than written raw.
    ASSERT_EQ(line.find('\n'), line.size() - 1) << "a raw line break inside the line";
    // parse_line takes the line without its terminating '\n'.
    const RecordLine parsed = parse_line(std::string_view(line).substr(0, line.size() - 1));
    const auto* read = std::get_if<AwardLine>(&parsed);
    ASSERT_NE(read, nullptr) << line;
    EXPECT_EQ(field_text(read->name), row.name);
    EXPECT_EQ(read->number, 7u);
    EXPECT_EQ(read->moment, award.moment);
    // An empty expected field skips the byte check: the "empty" row checks only the round trip,
    // and the long rows would be impractical to spell out.
    if (!row.field.empty()) {
        EXPECT_EQ(std::string(read->name), row.field);
    }
}

// The long rows test size. 10000 copies of a three-byte CJK character give 30000 bytes of name;
// 32767 units of 0x01 each escape to four bytes, giving 131068; 32767 lone 0xD800 units each
// escape to six bytes, giving 196602. All of them must still be written and read back. The
// generator turns each label into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Hostile, NameRoundTrip,
    testing::Values(NameRow{"empty", QString(), ""}, NameRow{"spaces", QStringLiteral("  a  b "), "  a  b "},
                    NameRow{"tab_and_breaks", QStringLiteral("a\tb\nc\rd"), "a\\tb\\nc\\rd"},
                    NameRow{"backslashes", QStringLiteral("\\t\\x41\\"), "\\\\t\\\\x41\\\\"},
                    NameRow{"controls", units({0x01, 0x1F, 0x7F, 0x00}), "\\x01\\x1f\\x7f\\x00"},
                    NameRow{"markup", QStringLiteral("<b>&amp;\"'</b>"), "<b>&amp;\"'</b>"},
                    NameRow{"lone_high", units({'a', 0xD800}), "a\\uD800"},
                    NameRow{"lone_low", units({0xDC00, 'b'}), "\\uDC00b"},
                    NameRow{"low_then_high", units({0xDFFF, 0xDBFF}), "\\uDFFF\\uDBFF"},
                    NameRow{"pair", QString::fromUtf8("😀"), "😀"},
                    NameRow{"chinese", QStringLiteral("王小明"), "王小明"},
                    NameRow{"long", QString(10000, QChar(u'名')), ""},
                    NameRow{"longest_escaped", QString(32767, QChar(0x01)), ""},
                    NameRow{"longest_surrogates", QString(32767, QChar(0xD800)), ""}),
    [](const testing::TestParamInfo<NameRow>& row) { return std::string(row.param.label); });

// Points and totals are decimal text of any length. 18446744073709551616 is 2^64, one past what 64
// bits hold, and the total is a minus sign followed by 300 nines; both must come back unchanged.
TEST(RecordLine, decimals_of_any_length_come_back_and_others_are_refused)
{
    const QString huge = QStringLiteral("-") + QString(300, QChar('9'));
    const std::string line = award_line(sample_award(1, QStringLiteral("a"), QStringLiteral("18446744073709551616"), huge));
    const RecordLine parsed = parse_line(std::string_view(line).substr(0, line.size() - 1));
    const auto* read = std::get_if<AwardLine>(&parsed);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->points, "18446744073709551616");
    EXPECT_EQ(field_text(read->total), huge);
    // Rejected as decimals: empty, a lone minus, a plus sign, a fraction, an exponent, a leading
    // space and a fullwidth digit. Each must make award_line throw ScoreError rather than write a
    // line.
    for (const char* bad : {"", "-", "+1", "1.5", "1e3", " 1", "１"}) {
        EXPECT_THROW(award_line(sample_award(1, QStringLiteral("a"), QString::fromUtf8(bad), QStringLiteral("1"))),
                     scores::ScoreError)
            << bad;
    }
}

TEST(RecordLine, a_line_beyond_the_longest_is_refused)
{
    // A 300000-byte name pushes the line past the longest the writer allows, while the 196602-byte
    // escaped name above is still accepted.
    EXPECT_THROW(award_line(sample_award(1, QString(300'000, QChar('a')), QStringLiteral("1"), QStringLiteral("1"))),
                 scores::ScoreError);
}

TEST(FieldText, only_the_writers_own_forms_are_fields)
{
    struct Row {
        std::string field;
        bool valid;
    };
    const Row rows[] = {
        {"plain 名字", true}, {"\\\\", true},     {"\\t\\n\\r", true}, {"\\x01\\x7f", true}, {"\\uD800", true},
        {"\\", false},        {"\\q", false},     {"\\x41", false},    {"\\x09", false},     {"\\x1F", false},
        {"\\uD80", false},    {"\\ud800", false}, {"\\u0041", false},  {"\\uD800\\uDC00", false},
        {"a\rb", false},      {std::string("a\0b", 3), false},         {"a\x7f", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(is_field(row.field), row.valid) << row.field;
}

TEST(FieldText, utf8_check_refuses_every_malformed_form)
{
    // Rejected forms: overlong encodings (C0 80, E0 80 80), an encoded surrogate (ED A0 80), a
    // code point above U+10FFFF (F4 90 80 80), a truncated sequence, a stray continuation byte,
    // 0xFF, and a lead byte followed by ASCII.
    const std::pair<std::string, bool> rows[] = {
        {"名", true},          {"\xF0\x9F\x98\x80", true}, {"\xC0\x80", false},     {"\xE0\x80\x80", false},
        {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false}, {"\xE5\x90", false}, {"\x80", false},
        {"\xFF", false},       {"\xC3(", false},
    };
    for (const auto& [bytes, valid] : rows)
        EXPECT_EQ(is_utf8(bytes), valid) << testing::PrintToString(bytes);
}

// A Moment holds UTC milliseconds and an offset in seconds, and the text shows UTC plus the
// offset. -1 ms shows .999 of the previous second, so time before the epoch rounds down, not
// toward zero. A -05:30 offset on a midnight UTC instant shows 18:30 of the day before. An offset
// with seconds is written with a third field.
TEST(MomentText, moments_read_back_as_written)
{
    struct Row {
        Moment moment;
        const char* text;
    };
    const Row rows[] = {
        {{1'797'471'065'123, 8 * 3600}, "2026-12-17T09:31:05.123+08:00"},
        {{0, 0}, "1970-01-01T00:00:00.000+00:00"},
        {{-1, 0}, "1969-12-31T23:59:59.999+00:00"},
        {{951'782'400'000, -5 * 3600 - 30 * 60}, "2000-02-28T18:30:00.000-05:30"},
        {{951'782'400'000, 0}, "2000-02-29T00:00:00.000+00:00"},
        {{-2'208'988'800'000, 8 * 3600 + 5 * 60 + 43}, "1900-01-01T08:05:43.000+08:05:43"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(moment_text(row.moment), row.text);
        // parse_moment returns an optional value that is empty on refusal, so it compares to a
        // Moment directly.
        EXPECT_EQ(parse_moment(row.text), row.moment) << row.text;
    }
}

// Only the writer's exact form parses. Refused here: an impossible day, month 13, hour 24, minute
// 60, second 60, a space separator, missing milliseconds, Z instead of an offset, -00:00 (zero is
// written +00:00), a zero seconds field in the offset, an offset without a colon, and a signed
// year with a short offset.
TEST(MomentText, texts_the_writer_does_not_give_are_none)
{
    for (const char* text :
         {"2026-02-29T09:31:05.123+08:00", "2026-13-01T09:31:05.123+08:00", "2026-12-17T24:00:00.000+08:00",
          "2026-12-17T09:60:05.123+08:00", "2026-12-17T09:31:60.123+08:00", "2026-12-17 09:31:05.123+08:00",
          "2026-12-17T09:31:05+08:00", "2026-12-17T09:31:05.123Z", "2026-12-17T09:31:05.123-00:00",
          "2026-12-17T09:31:05.123+08:00:00", "2026-12-17T09:31:05.123+0800", "+2026-12-17T09:31:05.123+08:0"})
        EXPECT_FALSE(parse_moment(text)) << text;
}

// local() gives a QDateTime carrying the moment's own offset rather than the machine's zone, and
// Moment::of takes it back to the same moment.
TEST(MomentText, local_time_keeps_its_offset)
{
    const Moment moment{1'797'471'065'123, 8 * 3600};
    const QDateTime local = moment.local();
    EXPECT_EQ(local.offsetFromUtc(), 8 * 3600);
    EXPECT_EQ(local.toString(Qt::ISODateWithMs), QStringLiteral("2026-12-17T09:31:05.123+08:00"));
    EXPECT_EQ(Moment::of(local), moment);
}

// A mark line starts with its kind word and a tab. Swapping in the word of another kind without
// redoing the check must be refused as Why::check, so the kind cannot change silently.
TEST(RecordLine, every_kind_is_known_by_its_word_and_checked)
{
    const Mark mark{Mark::Kind::combined, Moment{5, 0}, QStringLiteral("d1")};
    const std::string line = mark_line(mark);
    EXPECT_EQ(line.substr(0, line.find('\t')), "已合并保存");
    // Drops the trailing '\n' so the body can be parsed and edited.
    const std::string body = line.substr(0, line.size() - 1);
    const RecordLine parsed = parse_line(body);
    ASSERT_TRUE(std::holds_alternative<Mark>(parsed));
    EXPECT_EQ(std::get<Mark>(parsed), mark);
    std::string other = body;
    other.replace(0, std::string("已合并保存").size(), "已保存");
    EXPECT_EQ(std::get<DamagedLine::Why>(parse_line(other)), DamagedLine::Why::check);
}

} // namespace

#include "names_encoding.h"

#include "gb18030_text.h"

#include <QStringDecoder>
#include <QList>

namespace names {

namespace {

struct Encoding {
    const char* codec;
    const char* label;
    int unit;           // bytes per code unit: 1, or 2 for UTF-16
    bool big_endian;
};

constexpr Encoding utf8{"UTF-8", "UTF-8", 1, false};
constexpr Encoding utf8_bom{"UTF-8", "UTF-8（带 BOM）", 1, false};
constexpr Encoding utf16le{"UTF-16LE", "UTF-16 LE（带 BOM）", 2, false};
constexpr Encoding utf16be{"UTF-16BE", "UTF-16 BE（带 BOM）", 2, true};
// GBK is a subset of GB18030 (decoded by gb18030_text).
constexpr Encoding gb18030{"GB18030", "GB18030/GBK", 1, false};

bool is_line_feed(const QByteArray& bytes, qsizetype at, const Encoding& e)
{
    if (e.unit == 1)
        return bytes[at] == '\n';
    const char high = bytes[e.big_endian ? at : at + 1];
    const char low = bytes[e.big_endian ? at + 1 : at];
    return high == 0 && low == '\n';
}

// The bytes of each line, without its line feed. No line feed hides inside
// a multi-byte character in any of these encodings.
std::vector<QByteArray> cut_lines(const QByteArray& bytes, const Encoding& e)
{
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    qsizetype at = 0;
    for (; at + e.unit <= bytes.size() && lines.size() <= std::size_t(most_lines); at += e.unit) {
        if (is_line_feed(bytes, at, e)) {
            lines.push_back(bytes.mid(start, at - start));
            start = at + e.unit;
        }
    }
    if (start < bytes.size() && lines.size() <= std::size_t(most_lines))
        lines.push_back(bytes.mid(start));
    return lines;
}

// Qt's UTF-16 decoder passes a surrogate without its partner through.
bool has_lone_surrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

std::vector<RawLine> decode_lines(const std::vector<QByteArray>& raw_lines, const Encoding& e)
{
    std::vector<RawLine> lines;
    int number = 0;
    for (const QByteArray& raw : raw_lines) {
        // A mark inside the file is kept as written, like any character; a
        // character cut off at the end of the line is a misfit, not dropped.
        RawLine line{++number, {}, true, OtherEncoding::none};
        bool error = false;
        if (&e == &gb18030) {
            Gb18030Text decoded = decode_gb18030(raw);
            line.text = std::move(decoded.text);
            error = decoded.error;
        } else {
            QStringDecoder decoder(e.codec, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
            line.text = decoder.decode(raw);
            error = decoder.hasError();
        }
        line.fits = !error && !has_lone_surrogate(line.text) && (e.unit == 1 || raw.size() % 2 == 0);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<RawLine> decode_lines(const QByteArray& bytes, const Encoding& e)
{
    return decode_lines(cut_lines(bytes, e), e);
}

DecodedFile decoded(const Encoding& e, std::vector<RawLine> lines)
{
    const bool cut_short = lines.size() > std::size_t(most_lines);
    if (cut_short)
        lines.resize(std::size_t(most_lines));
    return {QString::fromUtf8(e.label), e.unit == 2, std::move(lines), cut_short};
}

// Chinese punctuation and spaces, which tables hold beside the names.
bool is_chinese_punctuation(char32_t c)
{
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF65) || (c >= 0x2010 && c <= 0x2027);
}

// The characters of names: Han characters, "·" and Latin letters. The Han
// characters of GB2312 count, the rarer ones are neutral: the bytes of one
// encoding read in the other give mostly rare characters and symbols.
int weight(char32_t c, bool gb2312_han)
{
    if (gb2312_han || c == U'\u00B7' || c == U'\u30FB')
        return 1;
    const QChar::Script script = QChar::script(c);
    if (script == QChar::Script_Han)
        return 0;
    if (script == QChar::Script_Latin && QChar::isLetter(c))
        return 1;
    if (QChar::category(c) == QChar::Mark_NonSpacing || is_chinese_punctuation(c))
        return 0;
    return -1;
}

// How much a line as read looks like names, beyond ASCII (which reads the
// same in either encoding): the sum of its characters' weights, and
// whether any character is no name's.
struct Look {
    int score = 0;
    bool foreign = false;
};

bool is_gb2312_han(unsigned char lead, unsigned char trail)
{
    return lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
}

// GB18030 writes every character: one byte for ASCII, four when the second
// is a digit, else two.
Look look_of(const QString& text)
{
    const QByteArray bytes = encode_gb18030(text);
    const auto byte = [&bytes](qsizetype i) -> unsigned char { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; };
    Look look;
    qsizetype at = 0;
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80) {
            ++at;
            continue;
        }
        const bool four = byte(at + 1) >= 0x30 && byte(at + 1) <= 0x39;
        const int w = weight(c, !four && is_gb2312_han(byte(at), byte(at + 1)) && QChar::script(c) == QChar::Script_Han);
        at += four ? 4 : 2;
        look.score += w;
        look.foreign = look.foreign || w < 0;
    }
    return look;
}

// A file's lines in one encoding, with how each looks.
struct Reading {
    const Encoding* encoding;
    OtherEncoding as_other;   // how a line of this reading is marked in a file of the other
    std::vector<RawLine> lines;
    std::vector<Look> looks;
    long long score = 0;
};

Reading reading(const std::vector<QByteArray>& raw, const Encoding& e, OtherEncoding as_other)
{
    Reading r{&e, as_other, decode_lines(raw, e), {}, 0};
    for (const RawLine& line : r.lines) {
        r.looks.push_back(line.fits ? look_of(line.text) : Look{});
        r.score += r.looks.back().score;
    }
    return r;
}

// A line of the other encoding: bytes that do not fit the file's, or that
// are nonsense in it and names in the other.
void mark_other_lines(Reading& file, const Reading& other)
{
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        RawLine& line = file.lines[i];
        const Look& own = file.looks[i];
        const Look& theirs = other.looks[i];
        const bool other_names = other.lines[i].fits && !theirs.foreign && theirs.score > own.score;
        if (!line.fits && other.lines[i].fits) {
            line.other = other.as_other;
        } else if (line.fits && own.foreign && other_names) {
            line.fits = false;
            line.other = other.as_other;
        }
    }
}

// The UTF-8 reading unless the file may be GB18030 (it has no byte-order
// mark) and that reading gives more names.
DecodedFile utf8_or_gb18030(const std::vector<QByteArray>& raw, const Encoding& utf8_kind, bool may_be_gb18030)
{
    Reading as_utf8 = reading(raw, utf8_kind, OtherEncoding::utf8);
    Reading as_gb18030 = reading(raw, gb18030, OtherEncoding::gb18030);
    const bool gbk = may_be_gb18030 && as_gb18030.score > as_utf8.score;
    Reading& file = gbk ? as_gb18030 : as_utf8;
    mark_other_lines(file, gbk ? as_utf8 : as_gb18030);
    return decoded(*file.encoding, std::move(file.lines));
}

} // namespace

DecodedFile decode_names_file(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return utf8_or_gb18030(cut_lines(bytes.mid(3), utf8_bom), utf8_bom, false);
    if (bytes.startsWith("\xFF\xFE"))
        return decoded(utf16le, decode_lines(bytes.mid(2), utf16le));
    if (bytes.startsWith("\xFE\xFF"))
        return decoded(utf16be, decode_lines(bytes.mid(2), utf16be));
    return utf8_or_gb18030(cut_lines(bytes, utf8), utf8, true);
}

QString other_encoding_words(OtherEncoding other)
{
    if (other == OtherEncoding::utf8)
        return QStringLiteral("这一行是 UTF-8 编码，文件的其他行却是 GB18030/GBK");
    return QStringLiteral("这一行是 GB18030/GBK 编码，文件的其他行却是 UTF-8");
}

} // namespace names

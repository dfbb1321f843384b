#include "names_encoding.h"

#include <QStringDecoder>

#include <algorithm>

namespace roster_generation {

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
// Debian's Qt converts GB18030 through ICU; GBK is a subset of it.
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
    for (; at + e.unit <= bytes.size(); at += e.unit) {
        if (is_line_feed(bytes, at, e)) {
            lines.push_back(bytes.mid(start, at - start));
            start = at + e.unit;
        }
    }
    if (start < bytes.size())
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

std::vector<RawLine> decode_lines(const QByteArray& bytes, const Encoding& e)
{
    std::vector<RawLine> lines;
    int number = 0;
    for (const QByteArray& raw : cut_lines(bytes, e)) {
        // A mark inside the file is kept as written, like any character; a
        // character cut off at the end of the line is a misfit, not dropped.
        QStringDecoder decoder(e.codec, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
        RawLine line{++number, decoder.decode(raw), true};
        line.fits = !decoder.hasError() && !has_lone_surrogate(line.text) && (e.unit == 1 || raw.size() % 2 == 0);
        lines.push_back(std::move(line));
    }
    return lines;
}

qsizetype misfits(const std::vector<RawLine>& lines)
{
    return std::count_if(lines.begin(), lines.end(), [](const RawLine& l) { return !l.fits; });
}

DecodedFile decoded(const Encoding& e, std::vector<RawLine> lines)
{
    return {QString::fromUtf8(e.label), e.unit == 2, std::move(lines)};
}

} // namespace

DecodedFile decode_names_file(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decoded(utf8_bom, decode_lines(bytes.mid(3), utf8_bom));
    if (bytes.startsWith("\xFF\xFE"))
        return decoded(utf16le, decode_lines(bytes.mid(2), utf16le));
    if (bytes.startsWith("\xFE\xFF"))
        return decoded(utf16be, decode_lines(bytes.mid(2), utf16be));
    std::vector<RawLine> as_utf8 = decode_lines(bytes, utf8);
    const qsizetype utf8_misfits = misfits(as_utf8);
    if (utf8_misfits == 0)
        return decoded(utf8, std::move(as_utf8));
    std::vector<RawLine> as_gb18030 = decode_lines(bytes, gb18030);
    if (misfits(as_gb18030) < utf8_misfits)
        return decoded(gb18030, std::move(as_gb18030));
    return decoded(utf8, std::move(as_utf8));
}

} // namespace roster_generation

#include "names_encoding.h"

#include <QStringDecoder>

#include <algorithm>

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
        QStringDecoder decoder(e.codec, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
        RawLine line{++number, decoder.decode(raw), true, false};
        line.fits = !decoder.hasError() && !has_lone_surrogate(line.text) && (e.unit == 1 || raw.size() % 2 == 0);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<RawLine> decode_lines(const QByteArray& bytes, const Encoding& e)
{
    return decode_lines(cut_lines(bytes, e), e);
}

bool is_ascii(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

DecodedFile decoded(const Encoding& e, std::vector<RawLine> lines)
{
    const bool cut_short = lines.size() > std::size_t(most_lines);
    if (cut_short)
        lines.resize(std::size_t(most_lines));
    return {QString::fromUtf8(e.label), e.unit == 2, std::move(lines), cut_short};
}

// A line that is not UTF-8 may be GB18030 pasted in from another file;
// the fault says so.
void mark_gb18030_misfits(std::vector<RawLine>& lines, const std::vector<QByteArray>& raw)
{
    for (RawLine& line : lines) {
        if (line.fits)
            continue;
        QStringDecoder decoder(gb18030.codec, QStringConverter::Flag::Stateless);
        // The decoder works when its result becomes a text.
        const QString as_gb18030 = decoder.decode(raw[std::size_t(line.number - 1)]);
        line.gb18030 = !decoder.hasError();
    }
}

} // namespace

DecodedFile decode_names_file(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        const std::vector<QByteArray> raw = cut_lines(bytes.mid(3), utf8_bom);
        std::vector<RawLine> lines = decode_lines(raw, utf8_bom);
        mark_gb18030_misfits(lines, raw);
        return decoded(utf8_bom, std::move(lines));
    }
    if (bytes.startsWith("\xFF\xFE"))
        return decoded(utf16le, decode_lines(bytes.mid(2), utf16le));
    if (bytes.startsWith("\xFE\xFF"))
        return decoded(utf16be, decode_lines(bytes.mid(2), utf16be));
    const std::vector<QByteArray> raw = cut_lines(bytes, utf8);
    std::vector<RawLine> as_utf8 = decode_lines(raw, utf8);
    bool utf8_beyond_ascii = false;
    bool all_fit = true;
    for (const RawLine& line : as_utf8) {
        utf8_beyond_ascii = utf8_beyond_ascii || (line.fits && !is_ascii(raw[std::size_t(line.number - 1)]));
        all_fit = all_fit && line.fits;
    }
    if (all_fit || utf8_beyond_ascii) {
        mark_gb18030_misfits(as_utf8, raw);
        return decoded(utf8, std::move(as_utf8));
    }
    return decoded(gb18030, decode_lines(raw, gb18030));
}

} // namespace names

#include "field_text.h"

#include <cstdint>

namespace history {

namespace {

constexpr char hex_lower[] = "0123456789abcdef";
constexpr char hex_upper[] = "0123456789ABCDEF";

// Controls other than the three with letter escapes, plus DEL: 0x1B becomes "\x1b". Since this
// holds only for units up to 0x7F, unit >> 4 always stays within the 16-digit table.
bool needs_hex(char16_t unit)
{
    return (unit < 0x20 && unit != '\t' && unit != '\n' && unit != '\r') || unit == 0x7F;
}

// Plain UTF-8 by range: U+4E2D gives E4 B8 AD. Callers pass either a unit that is no surrogate or
// a code point joined from a valid pair, so no surrogate is encoded here.
void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

void append_unit(std::string& out, char16_t unit)
{
    switch (unit) {
    case '\\': out += "\\\\"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    default: break;
    }
    if (needs_hex(unit)) {
        out += "\\x";
        out += hex_lower[unit >> 4];
        out += hex_lower[unit & 0xF];
    } else if (QChar::isSurrogate(unit)) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += hex_upper[(unit >> shift) & 0xF];
    } else {
        append_utf8(out, unit);
    }
}

// The digit's position in the given table, or -1 when it is not a digit of that table's case.
int hex_value(char c, const char* digits)
{
    for (int i = 0; i < 16; ++i)
        if (digits[i] == c)
            return i;
    return -1;
}

// The value of `count` hex digits of `digits` at `at`, or -1.
int hex_at(std::string_view text, std::size_t at, std::size_t count, const char* digits)
{
    // Too few bytes left: the escape is cut off by the field's end.
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const int digit = hex_value(text[i], digits);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The UTF-16 unit an escape at `at` (just after its "\") stands for and
// its length after the "\", or {-1, 0} where it is none the writer gives.
std::pair<int, std::size_t> escape_at(std::string_view field, std::size_t at)
{
    // A backslash at the very end of the field escapes nothing.
    if (at >= field.size())
        return {-1, 0};
    switch (field[at]) {
    case '\\': return {'\\', 1};
    case 't': return {'\t', 1};
    case 'n': return {'\n', 1};
    case 'r': return {'\r', 1};
    case 'x': {
        const int value = hex_at(field, at + 1, 2, hex_lower);
        // \xHH must name a unit the writer would hex-escape. "\x41" is refused because 'A' is
        // written raw.
        return value >= 0 && needs_hex(char16_t(value)) ? std::pair{value, std::size_t(3)} : std::pair{-1, std::size_t(0)};
    }
    case 'u': {
        const int value = hex_at(field, at + 1, 4, hex_upper);
        return value >= 0 && QChar::isSurrogate(char32_t(value)) ? std::pair{value, std::size_t(5)}
                                                                 : std::pair{-1, std::size_t(0)};
    }
    default: return {-1, 0};
    }
}

// The length of the UTF-8 sequence at `at` and its code point, or 0.
std::pair<std::size_t, char32_t> utf8_at(std::string_view bytes, std::size_t at)
{
    // Only shortest forms within Unicode pass. C0 and C1 leads and leads above F4 are refused
    // outright, and `least` catches overlong longer forms: E0 80 80 decodes to 0, which is below
    // 0x800.
    const auto lead = std::uint8_t(bytes[at]);
    if (lead < 0x80)
        return {1, lead};
    std::size_t length = 0;
    char32_t c = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    // A sequence cut off by the end of the bytes is no character.
    if (at + length > bytes.size())
        return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = std::uint8_t(bytes[at + i]);
        if ((next & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (next & 0x3F);
    }
    // Code points past U+10FFFF are refused (F4 90 80 80 gives 0x110000), and so are encoded
    // surrogates.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {0, 0};
    return {length, c};
}

} // namespace

void append_field(std::string& line, const QString& text)
{
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const auto size = std::size_t(text.size());
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            append_utf8(line, QChar::surrogateToUcs4(unit, units[i + 1]));
            ++i;
        } else {
            append_unit(line, unit);
        }
    }
}

bool is_utf8(std::string_view bytes)
{
    // ASCII bytes are stepped over directly; any other lead needs utf8_at to return a nonzero
    // length.
    for (std::size_t at = 0; at < bytes.size();) {
        if (std::uint8_t(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = utf8_at(bytes, at).first;
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

bool is_field(std::string_view field)
{
    bool after_high = false;  // the last unit was an escaped high surrogate
    for (std::size_t at = 0; at < field.size();) {
        const auto byte = std::uint8_t(field[at]);
        if (byte == '\\') {
            const auto [unit, length] = escape_at(field, at + 1);
            // An escaped high surrogate before an escaped low one would be
            // a pair, which the writer gives as UTF-8.
            if (unit < 0 || (after_high && QChar::isLowSurrogate(char32_t(unit))))
                return false;
            after_high = QChar::isHighSurrogate(char32_t(unit));
            at += 1 + length;
            continue;
        }
        // Raw control bytes and DEL never appear, since the writer escapes them. Bytes from 0x80
        // up pass here because the field must already be well-formed UTF-8.
        if (byte < 0x20 || byte == 0x7F)
            return false;
        after_high = false;
        ++at;
    }
    return true;
}

QString field_text(std::string_view field)
{
    // Without any backslash the field is plain UTF-8, and Qt converts it in one call.
    if (field.find('\\') == std::string_view::npos)
        return QString::fromUtf8(field.data(), qsizetype(field.size()));
    QString text;
    text.reserve(qsizetype(field.size()));
    for (std::size_t at = 0; at < field.size();) {
        if (field[at] == '\\') {
            const auto [unit, length] = escape_at(field, at + 1);
            // For a field that checked, `unit` is never -1 here. An escaped lone surrogate goes in
            // as its own unit.
            text += QChar(char16_t(unit));
            at += 1 + length;
            continue;
        }
        const auto [length, c] = utf8_at(field, at);
        // Stops at a byte utf8_at refuses, which a well-formed UTF-8 field never holds.
        if (length == 0)
            break;
        // Code points above U+FFFF go back to a pair: U+1F600 becomes D83D DE00.
        if (QChar::requiresSurrogates(c)) {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        } else {
            text += QChar(char16_t(c));
        }
        at += length;
    }
    return text;
}

bool is_decimal(std::string_view field)
{
    // One leading minus is allowed, but "" and "-" alone are not decimals. Leading zeros and any
    // length pass: "-007" is a decimal.
    if (!field.empty() && field.front() == '-')
        field.remove_prefix(1);
    if (field.empty())
        return false;
    for (const char c : field)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace history

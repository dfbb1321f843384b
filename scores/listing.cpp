/*
 * Writes score tables as text on one line, each name quoted and escaped and each score in decimal.
 * append_quoted does the escaping shared by quoted_form and both listings, so all three quote
 * names alike. table_listing pairs each name with its score in the table's order; chart_listing
 * gives all names first, then all scores in that same order.
 */
#include "listing.h"

#include <QChar>

namespace scores {

std::string decimal_form(const mpz_class& score)
{
    return score.get_str(10);
}

bool is_printable(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Separator_Space:
        // Of these categories only the ordinary blank shows as it is; other spaces, such as the
        // no-break space, are escaped.
        return c == U' ';
    default:
        return true;
    }
}

namespace {

void append_hex(std::string& out, char prefix, char32_t c, int digits)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '\\';
    out += prefix;
    // Emits `digits` hex digits, most significant first: for c = 0x1b and 2 digits, shifts 4 then
    // 0 give "1b".
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += hex[(c >> shift) & 0xF];
}

void append_quoted(std::string& out, std::u32string_view name)
{
    const bool has_single = name.find(U'\'') != name.npos;
    const bool has_double = name.find(U'"') != name.npos;
    // Double quotes only where the name holds a single quote but no double one: it's becomes
    // "it's". A name with both kinds of quote uses single quotes and escapes each single quote
    // inside.
    const char quote = has_single && !has_double ? '"' : '\'';
    out += quote;
    for (char32_t c : name) {
        if (c == U'\\') {
            out += "\\\\";
        } else if (c == char32_t(quote)) {
            out += '\\';
            out += quote;
        } else if (c == U'\t') {
            out += "\\t";
        } else if (c == U'\n') {
            out += "\\n";
        } else if (c == U'\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            append_hex(out, 'x', c, 2);
        } else if (c < 0x7F) {
            out += char(c);
        } else if (!is_printable(c)) {
            if (c <= 0xFF)
                append_hex(out, 'x', c, 2);
            else if (c <= 0xFFFF)
                append_hex(out, 'u', c, 4);
            else
                append_hex(out, 'U', c, 8);
        } else {
            append_utf8(out, std::u32string_view(&c, 1));
        }
    }
    out += quote;
}

} // namespace

std::string quoted_form(std::u32string_view name)
{
    std::string out;
    append_quoted(out, name);
    return out;
}

std::string table_listing(const ScoreTable& table)
{
    std::string out = "{";
    const char* separator = "";
    for (const auto& e : table) {
        out += separator;
        append_quoted(out, e.name);
        out += ": ";
        out += decimal_form(e.score);
        separator = ", ";
    }
    out += "}\n";
    return out;
}

std::string chart_listing(const ScoreTable& table)
{
    std::string out = "[";
    const char* separator = "";
    for (const auto& e : table) {
        out += separator;
        append_quoted(out, e.name);
        separator = ", ";
    }
    out += "] [";
    separator = "";
    for (const auto& e : table) {
        out += separator;
        out += decimal_form(e.score);
        separator = ", ";
    }
    out += "]\n";
    return out;
}

} // namespace scores

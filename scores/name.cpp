/*
 * Converts names between code points and UTF-8 while letting surrogates through. Encoding picks
 * the byte count from the code point's size alone. Decoding checks lead bytes, continuation bytes,
 * overlong forms and the 0x10FFFF bound, but not the surrogate range. append_utf8 sizes the string
 * first so that write_utf8 fills it in place.
 */
#include "name.h"


namespace scores {

std::size_t utf8_length(std::u32string_view name)
{
    std::size_t n = 0;
    for (char32_t c : name)
        n += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    return n;
}

// Precondition: dst has room for utf8_length(name) bytes; returns the position just after the last
// byte written.
char* write_utf8(char* dst, std::u32string_view name)
{
    for (char32_t c : name) {
        if (c < 0x80) {
            *dst++ = char(c);
        } else if (c < 0x800) {
            *dst++ = char(0xC0 | (c >> 6));
            *dst++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *dst++ = char(0xE0 | (c >> 12));
            *dst++ = char(0x80 | ((c >> 6) & 0x3F));
            *dst++ = char(0x80 | (c & 0x3F));
        } else {
            *dst++ = char(0xF0 | (c >> 18));
            *dst++ = char(0x80 | ((c >> 12) & 0x3F));
            *dst++ = char(0x80 | ((c >> 6) & 0x3F));
            *dst++ = char(0x80 | (c & 0x3F));
        }
    }
    return dst;
}

void append_utf8(std::string& out, std::u32string_view name, std::size_t length)
{
    const std::size_t start = out.size();
    out.resize(start + length);
    write_utf8(out.data() + start, name);
}

void append_utf8(std::string& out, std::u32string_view name)
{
    append_utf8(out, name, utf8_length(name));
}

namespace {

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the sequence led by `lead` and the smallest code point it may
// carry (anything smaller is an overlong form); 0 for a byte that leads none.
struct Lead {
    int length;
    char32_t minimum;
};

Lead lead_of(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80};
    if (lead >= 0xE0 && lead <= 0xEF)
        return {3, 0x800};
    if (lead >= 0xF0 && lead <= 0xF4)
        return {4, 0x10000};
    return {0, 0};
}

} // namespace

std::size_t decode_utf8(std::string_view bytes, Name& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // Every byte that is not a continuation starts a code point, so for valid input this is
    // exactly the count to reserve.
    std::size_t leads = 0;
    for (std::size_t i = 0; i < n; ++i)
        leads += !is_continuation(p[i]);
    out.clear();
    out.reserve(leads);
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out += char32_t(b);
            ++i;
            continue;
        }
        const Lead lead = lead_of(b);
        if (lead.length == 0)
            return i;
        // Keeps the lead's payload bits (mask 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4); for C3
        // A9 that is 3, then (3<<6)|0x29 = 0xE9.
        char32_t c = b & (0x7F >> lead.length);
        for (int k = 1; k < lead.length; ++k) {
            if (i + k >= n || !is_continuation(p[i + k]))
                return i + k < n ? i + k : i;
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        if (c < lead.minimum || c > 0x10FFFF)
            return i;
        out += c;
        i += lead.length;
    }
    return std::string_view::npos;
}

} // namespace scores

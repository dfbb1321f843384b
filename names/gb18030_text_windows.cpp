/*
 * Converts between GB18030 bytes and QString one character at a time. ASCII passes through
 * unchanged. Four-byte sequences from lead byte 0x90 on are computed here as a count past U+FFFF,
 * and lower ones go to code page 54936. Two-byte characters go through code page 936. Encoding
 * makes the same choice for each character, trying 936 before 54936 below U+10000.
 */
#include "gb18030_text.h"

#include <QList>

#include <windows.h>

namespace names {

namespace {

constexpr UINT gbk_page = 936;
constexpr UINT gb18030_page = 54936;

bool in(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

// The character of `count` bytes at `at` in the system's code page `page`.
bool decode_by(UINT page, const char* at, int count, QString& text)
{
    wchar_t wide[2] = {};
    // MB_ERR_INVALID_CHARS makes an unmapped sequence return 0, so it fails here instead of
    // becoming a default character.
    const int length = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, at, count, wide, 2);
    if (length <= 0)
        return false;
    text += QString::fromWCharArray(wide, length);
    return true;
}

// Four bytes b1 b2 b3 b4 stand for the count
// (((b1 - 0x81) * 10 + b2 - 0x30) * 126 + b3 - 0x81) * 10 + b4 - 0x30;
// from b1 = 0x90 on, that count goes on from U+10000.
bool decode_four(const unsigned char* b, QString& text)
{
    if (b[0] >= 0x90) {
        // Worked example: E3 32 9A 35 gives ((83*10+2)*126+25)*10+5 = 0xFFFFF, which is U+10FFFF,
        // the highest code point. Anything past it fails.
        const char32_t code = 0x10000 + char32_t((((b[0] - 0x90) * 10 + (b[1] - 0x30)) * 126 + (b[2] - 0x81)) * 10 +
                                                 (b[3] - 0x30));
        if (code > 0x10FFFF)
            return false;
        text += QString::fromUcs4(&code, 1);
        return true;
    }
    // Below lead byte 0x90, a system without code page 54936 yields false, and the caller writes
    // U+FFFD for the sequence.
    return IsValidCodePage(gb18030_page) && decode_by(gb18030_page, reinterpret_cast<const char*>(b), 4, text);
}

} // namespace

Gb18030Text decode_gb18030(const QByteArray& bytes)
{
    Gb18030Text decoded;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        if (b[i] < 0x80) {
            decoded.text += QChar(char16_t(b[i]));
            ++i;
        } else if (in(b[i], 0x81, 0xFE) && i + 3 < size && in(b[i + 1], 0x30, 0x39) && in(b[i + 2], 0x81, 0xFE) &&
                   in(b[i + 3], 0x30, 0x39)) {
            if (!decode_four(b + i, decoded.text)) {
                decoded.text += QChar::ReplacementCharacter;
                decoded.error = true;
            }
            i += 4;
        } else if (in(b[i], 0x81, 0xFE) && i + 1 < size && b[i + 1] >= 0x40 && b[i + 1] != 0x7F && b[i + 1] != 0xFF &&
                   decode_by(gbk_page, bytes.constData() + i, 2, decoded.text)) {
            i += 2;
        } else {
            decoded.text += QChar::ReplacementCharacter;
            decoded.error = true;
            ++i;
        }
    }
    return decoded;
}

QByteArray encode_gb18030(const QString& text)
{
    QByteArray bytes;
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80) {
            bytes += char(c);
            continue;
        }
        if (c >= 0x10000) {
            const unsigned count = unsigned(c - 0x10000);
            // U+20000 gives the count 65536, so the bytes are 95 32 82 36, which decode_four maps
            // back to the same count.
            const char four[4] = {char(0x90 + count / 12600), char(0x30 + count / 1260 % 10),
                                  char(0x81 + count / 10 % 126), char(0x30 + count % 10)};
            bytes.append(four, 4);
            continue;
        }
        const wchar_t wide = wchar_t(c);
        char out[4] = {};
        BOOL lost = FALSE;
        int length = WideCharToMultiByte(gbk_page, 0, &wide, 1, out, 4, nullptr, &lost);
        // `lost` is set when code page 936 substituted a default character, so 54936 is tried
        // next.
        if (length <= 0 || lost)
            length = IsValidCodePage(gb18030_page) ? WideCharToMultiByte(gb18030_page, 0, &wide, 1, out, 4, nullptr, nullptr)
                                                   : 0;
        if (length <= 0) {
            // This is written in place of a character that neither code page could encode.
            const char none[4] = {char(0x81), char(0x30), char(0x81), char(0x30)};
            bytes.append(none, 4);
            continue;
        }
        bytes.append(out, length);
    }
    return bytes;
}

} // namespace names

#pragma once

// Text in an encoding, for the tests' names files. Windows' Qt has no
// GB18030 (it is built without ICU): there GBK's characters come from the
// system's code page 936 and those beyond U+FFFF from GB18030's linear
// four-byte count.

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

inline QByteArray encoded_text(const char* codec, const QString& text)
{
#ifdef _WIN32
    if (std::strcmp(codec, "GB18030") == 0) {
        QByteArray bytes;
        for (const char32_t c : text.toUcs4()) {
            if (c >= 0x10000) {
                unsigned count = unsigned(c - 0x10000);
                const char four[4] = {char(0x90 + count / 12600), char(0x30 + count / 1260 % 10),
                                      char(0x81 + count / 10 % 126), char(0x30 + count % 10)};
                bytes.append(four, 4);
                continue;
            }
            const wchar_t wide = wchar_t(c);
            char pair[2] = {};
            const int length = WideCharToMultiByte(936, 0, &wide, 1, pair, 2, nullptr, nullptr);
            bytes.append(pair, length);
        }
        return bytes;
    }
#endif
    QStringEncoder encoder(codec);
    return encoder.encode(text);
}

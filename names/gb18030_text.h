#pragma once

#include <QByteArray>
#include <QString>

namespace names {

// A line of GB18030 (GBK's superset) decoded, and whether a byte sequence
// in it was no character.
struct Gb18030Text {
    QString text;
    bool error = false;
};

// Linux decodes through Qt (ICU). Windows' Qt is built without ICU and
// has no GB18030: there the system's code page 936 decodes GBK's two-byte
// characters, the four-byte ones beyond U+FFFF are GB18030's own linear
// count, and the four-byte ones below it go to the system's code page
// 54936 where it has one.
Gb18030Text decode_gb18030(const QByteArray& bytes);

// The GB18030 bytes of `text`, the same ways round; on Windows a character
// that neither code page holds takes four bytes that stand for none.
QByteArray encode_gb18030(const QString& text);

} // namespace names

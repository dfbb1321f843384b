/*
 * Decodes and encodes GB18030 through Qt's converters, and reports whether decoding met bytes that
 * form no character.
 */
#include "gb18030_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace names {

Gb18030Text decode_gb18030(const QByteArray& bytes)
{
    // Stateless keeps each call independent of earlier input, and a leading byte-order mark stays
    // in the text as a character.
    QStringDecoder decoder("GB18030", QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    Gb18030Text decoded{decoder.decode(bytes), false};
    decoded.error = decoder.hasError();
    return decoded;
}

QByteArray encode_gb18030(const QString& text)
{
    QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

} // namespace names

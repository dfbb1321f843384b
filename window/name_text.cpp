/*
 * Converts names between UTF-32 and UTF-16 one code point at a time, with no validation.
 */
#include "name_text.h"

namespace classroom {

QString to_qstring(std::u32string_view name)
{
    QString text;
    text.reserve(qsizetype(name.size()));
    for (char32_t c : name) {
        // A code point above U+FFFF, such as U+20000, becomes two units, here 0xD840 then 0xDC00.
        if (QChar::requiresSurrogates(c)) {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        } else {
            text += QChar(char16_t(c));
        }
    }
    return text;
}

scores::Name to_name(const QString& text)
{
    scores::Name name;
    name.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        // Only a high unit directly followed by a low unit joins into one code point; any other
        // unit, a lone surrogate included, is copied as its own code point.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            name += QChar::surrogateToUcs4(unit, text[i + 1]);
            ++i;
        } else {
            name += char32_t(unit.unicode());
        }
    }
    return name;
}

} // namespace classroom

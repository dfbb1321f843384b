#include "chinese_sort_key.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace names {

int ChineseSortKey::compare(const ChineseSortKey& other) const
{
    const qsizetype common = std::min(bytes_.size(), other.bytes_.size());
    if (const int c = std::memcmp(bytes_.constData(), other.bytes_.constData(), std::size_t(common)); c != 0)
        return c;
    return bytes_.size() < other.bytes_.size() ? -1 : (bytes_.size() > other.bytes_.size() ? 1 : 0);
}

namespace {

// The group of a name by its first character, as the Chinese collation of
// ICU (Linux's) orders them: marks, symbols and digits, then Han
// characters, then every other script. Windows' own puts Latin letters
// before Han characters.
char group_of(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const char32_t first = text.toUcs4().front();
    if (!QChar::isLetter(first))
        return 1;
    return QChar::script(first) == QChar::Script_Han || QChar::script(first) == QChar::Script_Bopomofo ? 2 : 3;
}

} // namespace

// The system's key of the collator's locale after the name's group; marks
// such as "'" and "-" count as symbols (SORT_STRINGSORT), as in ICU.
ChineseSortKey chinese_sort_key(const QCollator& collator, const QString& text)
{
    const std::wstring locale = collator.locale().name().replace(u'_', u'-').toStdWString();
    const auto source = reinterpret_cast<const wchar_t*>(text.utf16());
    const int length = int(text.size());
    constexpr DWORD flags = LCMAP_SORTKEY | SORT_STRINGSORT;
    const int size = LCMapStringEx(locale.c_str(), flags, source, length, nullptr, 0, nullptr, nullptr, 0);
    QByteArray bytes(qsizetype(size > 0 ? size + 1 : 1), '\0');
    bytes[0] = group_of(text);
    if (size > 0)
        LCMapStringEx(locale.c_str(), flags, source, length, reinterpret_cast<wchar_t*>(bytes.data() + 1), size,
                      nullptr, nullptr, 0);
    return ChineseSortKey(std::move(bytes));
}

} // namespace names

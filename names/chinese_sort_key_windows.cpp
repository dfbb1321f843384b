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

// The system's key of the collator's locale, with no flags: the order of
// QCollator::compare, which asks CompareStringEx the same way.
ChineseSortKey chinese_sort_key(const QCollator& collator, const QString& text)
{
    const std::wstring locale = collator.locale().name().replace(u'_', u'-').toStdWString();
    const auto source = reinterpret_cast<const wchar_t*>(text.utf16());
    const int length = int(text.size());
    const int size = LCMapStringEx(locale.c_str(), LCMAP_SORTKEY, source, length, nullptr, 0, nullptr, nullptr, 0);
    QByteArray bytes(qsizetype(size > 0 ? size : 0), '\0');
    if (size > 0)
        LCMapStringEx(locale.c_str(), LCMAP_SORTKEY, source, length, reinterpret_cast<wchar_t*>(bytes.data()), size,
                      nullptr, nullptr, 0);
    return ChineseSortKey(std::move(bytes));
}

} // namespace names

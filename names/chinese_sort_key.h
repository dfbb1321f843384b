#pragma once

// A text's key in the Chinese (pinyin) collation: keys compare as the
// collation orders their texts. Linux takes Qt's own keys (ICU). Qt's keys
// on Windows hold the system's key bytes as UTF-16 units and compare them
// unit by unit, which is not the bytes' order: there the key is the
// system's bytes themselves.

#include <QCollator>
#include <QString>

#ifdef _WIN32
#include <QByteArray>

#include <utility>
#endif

namespace names {

#ifdef _WIN32
class ChineseSortKey {
public:
    explicit ChineseSortKey(QByteArray bytes) : bytes_(std::move(bytes)) {}
    int compare(const ChineseSortKey& other) const;

private:
    QByteArray bytes_;
};

ChineseSortKey chinese_sort_key(const QCollator& collator, const QString& text);
#else
using ChineseSortKey = QCollatorSortKey;

inline ChineseSortKey chinese_sort_key(const QCollator& collator, const QString& text)
{
    return collator.sortKey(text);
}
#endif

} // namespace names

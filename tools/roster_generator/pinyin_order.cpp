#include "pinyin_order.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace roster_generation {

namespace {

// ICU reads each character by its common reading; as a surname these read
// otherwise. Each stands in for the surname a character that ICU reads
// with the surname's reading and tone.
const std::pair<QStringView, QStringView> surname_readings[] = {
    {u"尉迟", u"玉迟"},   // yuchi, not weichi
    {u"曾", u"增"},       // zeng, not ceng
    {u"单", u"善"},       // shan, not dan
    {u"解", u"谢"},       // xie, not jie
    {u"乐", u"月"},       // yue, not le
    {u"朴", u"瓢"},       // piao, not pu
    {u"区", u"欧"},       // ou, not qu
    {u"仇", u"求"},       // qiu, not chou
    {u"查", u"渣"},       // zha, not cha
    {u"盖", u"葛"},       // ge, not gai
    {u"覃", u"秦"},       // qin, not tan
    {u"缪", u"妙"},       // miao, not mou
};

QString as_read(const QString& name)
{
    for (const auto& [surname, stand_in] : surname_readings)
        if (name.startsWith(surname))
            return stand_in.toString() + name.mid(surname.size());
    return name;
}

} // namespace

void sort_by_pinyin(QStringList& names)
{
    QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    struct Keyed {
        QCollatorSortKey read;
        QCollatorSortKey written;
        QString name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (const QString& name : names)
        keyed.push_back({collator.sortKey(as_read(name)), collator.sortKey(name), name});
    // A stand-in reads like its surname but is another character: the
    // written name, then the exact text, keep the order total.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (const int c = a.read.compare(b.read); c != 0)
            return c < 0;
        if (const int c = a.written.compare(b.written); c != 0)
            return c < 0;
        return a.name < b.name;
    });
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = keyed[std::size_t(i)].name;
}

} // namespace roster_generation

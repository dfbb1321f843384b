#include "pinyin_order.h"

#include "chinese_sort_key.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace names {

namespace {

// ICU reads each character by its common reading; as a surname these read
// otherwise (the surnames of the standard lists whose surname reading is
// not the character's common one). Each stands in for the surname a
// character that ICU reads with the surname's reading and tone; the
// surnames of two characters come first, before a one-character surname
// that begins them.
const std::pair<QStringView, QStringView> surname_readings[] = {
    {u"尉迟", u"玉迟"}, // yùchí
    {u"万俟", u"莫其"}, // mòqí
    {u"长孙", u"掌孙"}, // zhǎngsūn
    {u"澹台", u"谈台"}, // tántái
    {u"令狐", u"零狐"}, // línghú
    {u"曾", u"增"}, // zēng
    {u"单", u"善"}, // shàn
    {u"解", u"谢"}, // xiè
    {u"乐", u"月"}, // yuè
    {u"朴", u"瓢"}, // piáo
    {u"区", u"欧"}, // ōu
    {u"仇", u"求"}, // qiú
    {u"查", u"渣"}, // zhā
    {u"盖", u"舸"}, // gě
    {u"覃", u"秦"}, // qín
    {u"缪", u"妙"}, // miào
    {u"翟", u"宅"}, // zhái
    {u"薄", u"博"}, // bó
    {u"种", u"虫"}, // chóng
    {u"召", u"邵"}, // shào
    {u"繁", u"婆"}, // pó
    {u"秘", u"必"}, // bì
    {u"员", u"运"}, // yùn
    {u"能", u"耐"}, // nài
    {u"黑", u"贺"}, // hè
    {u"句", u"勾"}, // gōu
    {u"郇", u"环"}, // huán
    {u"折", u"舌"}, // shé
    {u"都", u"督"}, // dū
    {u"祭", u"债"}, // zhài
    {u"华", u"化"}, // huà
    {u"任", u"人"}, // rén
    {u"纪", u"挤"}, // jǐ
    {u"过", u"郭"}, // guō
    {u"燕", u"烟"}, // yān
    {u"宁", u"泞"}, // nìng
    {u"重", u"虫"}, // chóng
    {u"粘", u"蔫"}, // niān
    {u"蕃", u"皮"}, // pí
    {u"佴", u"耐"}, // nài
    {u"隗", u"魁"}, // kuí
    {u"莘", u"申"}, // shēn
    {u"谌", u"陈"}, // chén
    {u"洗", u"显"}, // xiǎn
    {u"应", u"英"}, // yīng
    {u"曲", u"屈"}, // qū
    {u"朝", u"潮"}, // cháo
    {u"乜", u"聂"}, // niè
    {u"訾", u"资"}, // zī
    {u"贲", u"奔"}, // bēn
    {u"要", u"腰"}, // yāo
    {u"占", u"詹"}, // zhān
    {u"颉", u"鞋"}, // xié
    {u"阙", u"缺"}, // quē
    {u"炅", u"贵"}, // guì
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
        ChineseSortKey read;
        ChineseSortKey written;
        QString name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (const QString& name : names)
        keyed.push_back({chinese_sort_key(collator, as_read(name)), chinese_sort_key(collator, name), name});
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

} // namespace names

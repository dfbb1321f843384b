#include "name_checks.h"

#include "pinyin_order.h"
#include "unicode.h"

#include <algorithm>
#include <utility>

namespace names {

namespace {

// Every White_Space character is one UTF-16 unit, never a surrogate.
bool is_white_space(QChar c)
{
    return scores::is_white_space(c.unicode());
}

bool looks_like_a_row(const QString& name)
{
    for (QChar c : {u',', u'，', u'、', u'\t'})
        if (name.contains(c))
            return true;
    return false;
}

// The position (from 1) and code of the first character of the category,
// or 0.
std::pair<qsizetype, char32_t> first_of(const QString& name, QChar::Category category)
{
    const auto chars = name.toUcs4();
    for (qsizetype i = 0; i < chars.size(); ++i)
        if (QChar::category(chars[i]) == category)
            return {i + 1, chars[i]};
    return {0, 0};
}

bool has_white_space(const QString& name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return is_white_space(c); });
}

// Characters, a pair of surrogates counted once.
qsizetype length_of(const QString& name)
{
    return name.size() - std::count_if(name.begin(), name.end(), [](QChar c) { return c.isLowSurrogate(); });
}

QString code_point(char32_t c)
{
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString quoted(const QString& text)
{
    constexpr qsizetype most = 32;
    if (text.size() <= most)
        return text;
    const qsizetype cut = text[most - 1].isHighSurrogate() ? most - 1 : most;
    return text.left(cut) + QStringLiteral("……");
}

QString trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && is_white_space(text[begin]))
        ++begin;
    while (end > begin && is_white_space(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool is_names_header(const QString& text)
{
    // "姓 名" and "姓　名" are written to line up with other headers.
    QString t = text;
    t.removeIf(is_white_space);
    return t == u"姓名" || t == u"名字" || t == u"学生姓名" || t.compare(u"name", Qt::CaseInsensitive) == 0;
}

NameChecks::NameChecks(QString file, Place place) : file_(std::move(file)), place_(place) {}

QString NameChecks::where(int at) const
{
    if (place_ == Place::line)
        return QStringLiteral("%1:%2").arg(file_).arg(at);
    return QStringLiteral("%1:第 %2 行").arg(file_).arg(at);
}

// Why the name cannot be a name, or an empty text when it can. Invisible
// format characters (U+200B, U+00AD, U+FEFF...) would make names that
// look the same and are not.
QString NameChecks::cause_against(const QString& name) const
{
    const QString here = place_ == Place::line ? QStringLiteral("这一行") : QStringLiteral("这一格");
    // First: every other check and fault is then of a short text.
    if (const qsizetype length = length_of(name); length > longest_name)
        return here + QStringLiteral("有 %1 个字，不像是一个名字（名字最多 %2 个字）").arg(length).arg(longest_name);
    if (looks_like_a_row(name)) {
        if (place_ == Place::line)
            return QStringLiteral("这一行像是表格的一行（含有逗号、顿号或制表符）；名单文件每行只写一个名字，请只保留姓名那一列");
        return QStringLiteral("这一格含有逗号、顿号或制表符，像是几个名字写在一格里；每格只写一个名字");
    }
    // A class keeps its names one a line, where "#" begins a comment: such
    // a name would be shown now and lost when the class starts. Text files
    // skip these lines before they come here.
    if (name.startsWith(u'#'))
        return here + QStringLiteral("以 # 开头（可能是表格的错误值，如 #N/A）；以 # 开头的不能当名字，请改好这一格");
    if (const auto [position, code] = first_of(name, QChar::Other_Control); position != 0)
        return here + QStringLiteral("的第 %1 个字符是控制字符 %2，请删去它").arg(position).arg(code_point(code));
    if (const auto [position, code] = first_of(name, QChar::Other_Format); position != 0)
        return here + QStringLiteral("的第 %1 个字符 %2 是看不见的字符，请删去它").arg(position).arg(code_point(code));
    if (has_white_space(name))
        return QStringLiteral("名字“%1”中间有空白，程序会把它当成两个名字；请删去空白，或把两个名字分成两行").arg(quoted(name));
    if (const auto first = seen_.constFind(name); first != seen_.cend())
        return QStringLiteral("“%1”已在第 %2 行出现").arg(quoted(name)).arg(*first);
    return {};
}

void NameChecks::take(int at, const QString& written)
{
    const QString name = trimmed(written);
    if (const QString cause = cause_against(name); !cause.isEmpty()) {
        fault(at, cause);
        return;
    }
    if (read_.names.size() == most_names) {
        if (!too_many_)
            file_fault(QStringLiteral("名字超过 %1 个，不像是一个班级的名单").arg(most_names));
        too_many_ = true;
        return;
    }
    seen_.insert(name, at);
    read_.names << name;
}

void NameChecks::fault(int at, const QString& cause)
{
    read_.faults << where(at) + QStringLiteral(": ") + cause;
}

void NameChecks::file_fault(const QString& cause)
{
    read_.faults << file_ + QStringLiteral(": ") + cause;
}

void NameChecks::note(int at, const QString& text)
{
    later_notes_ << where(at) + QStringLiteral(": ") + text;
}

void NameChecks::file_note(const QString& text)
{
    later_notes_ << file_ + QStringLiteral(": ") + text;
}

NamesRead NameChecks::result(bool keep_order, const QString& how_read, const QString& no_names)
{
    NamesRead read = std::move(read_);
    if (read.names.isEmpty() && read.faults.isEmpty())
        read.faults << file_ + QStringLiteral(": ") + no_names;
    if (!keep_order)
        sort_by_pinyin(read.names);
    read.notes << QStringLiteral("%1: %2，%3 个名字，%4")
                      .arg(file_, how_read)
                      .arg(read.names.size())
                      .arg(keep_order ? QStringLiteral("保持文件中的顺序") : QStringLiteral("按拼音排序"));
    read.notes << later_notes_;
    return read;
}

} // namespace names

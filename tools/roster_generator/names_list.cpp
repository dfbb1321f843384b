/*
 * Turns a names file's bytes into a list of names or a list of faults. read_names decodes the
 * bytes into numbered lines and then judges each one. A line that fails to decode is a fault.
 * After White_Space trimming, a blank line or a line starting with # is skipped, and any other
 * line goes through cause_against. Accepted names are kept in a hash with their line number, so a
 * duplicate's fault points back to the first occurrence. read_names_file only adds reading the
 * bytes from disk.
 */
#include "names_list.h"

#include "names_encoding.h"
#include "unicode.h"

#include <QFile>
#include <QHash>

#include <algorithm>

namespace roster_generation {

namespace {

const QString save_as_utf8 = QStringLiteral(
    "请把文件另存为 UTF-8：在 WPS 或记事本中“另存为”，编码选“UTF-8”；"
    "在 Excel 中“另存为”，文件类型选“Unicode 文本 (*.txt)”");

// Every White_Space character is one UTF-16 unit, never a surrogate.
bool is_white_space(QChar c)
{
    return scores::is_white_space(c.unicode());
}

// Uses the same White_Space test as has_white_space, so a character stripped from the ends is
// exactly one that would be a fault inside the name.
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

// Comma, full-width comma, enumeration comma or tab: the separators of a row copied from a table.
bool looks_like_a_row(const QString& name)
{
    for (QChar c : {u',', u'，', u'、', u'\t'})
        if (name.contains(c))
            return true;
    return false;
}

// The position (from 1) and code of the first control character, or 0.
std::pair<qsizetype, char32_t> control_character(const QString& name)
{
    // Positions count code points, not UTF-16 units, so a character outside the BMP counts as one
    // in the message.
    const auto chars = name.toUcs4();
    for (qsizetype i = 0; i < chars.size(); ++i)
        if (QChar::category(chars[i]) == QChar::Other_Control)
            return {i + 1, chars[i]};
    return {0, 0};
}

// A byte-order mark inside the file (two lists joined into one) or a name
// made of invisible characters only would make a student nobody can see.
std::pair<qsizetype, char32_t> invisible_character(const QString& name)
{
    const auto chars = name.toUcs4();
    const auto invisible = [](char32_t c) { return QChar::category(c) == QChar::Other_Format; };
    // name is never empty here because read_names skips empty lines, so chars.front() exists; a
    // name made only of Other_Format characters is reported at position 1.
    if (std::all_of(chars.begin(), chars.end(), invisible))
        return {1, chars.front()};
    for (qsizetype i = 0; i < chars.size(); ++i)
        if (chars[i] == 0xFEFF)
            return {i + 1, chars[i]};
    return {0, 0};
}

bool has_white_space(const QString& name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return is_white_space(c); });
}

QString code_point(char32_t c)
{
    // Pads to at least four hex digits in upper case: 0x9 gives U+0009 and 0x1F600 gives U+1F600.
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

QString undecodable_cause(bool utf16)
{
    if (utf16)
        return QStringLiteral("这一行的字节不是有效的 UTF-16 编码；") + save_as_utf8;
    return QStringLiteral("这一行有无法识别的字节，既不是 UTF-8 也不是 GB18030/GBK 编码；") + save_as_utf8;
}

// Why the line cannot be a name, or an empty text when it can.
QString cause_against(const QString& name, const QHash<QString, int>& seen)
{
    // The checks run in this order and only the first one that matches becomes the line's fault. A
    // faulty line is never added to seen, so a later copy of it is not called a duplicate.
    if (looks_like_a_row(name))
        return QStringLiteral("这一行像是表格的一行（含有逗号、顿号或制表符）；名单文件每行只写一个名字，请只保留姓名那一列");
    if (const auto [position, code] = control_character(name); position != 0)
        return QStringLiteral("这一行的第 %1 个字符是控制字符 %2，请删去它").arg(position).arg(code_point(code));
    if (const auto [position, code] = invisible_character(name); position != 0)
        return QStringLiteral("这一行的第 %1 个字符 %2 是看不见的字符，请删去它").arg(position).arg(code_point(code));
    if (has_white_space(name))
        return QStringLiteral("名字“%1”中间有空白，程序会把它当成两个名字；请删去空白，或把两个名字分成两行").arg(name);
    if (const auto first = seen.constFind(name); first != seen.cend())
        return QStringLiteral("“%1”已在第 %2 行出现").arg(name).arg(*first);
    return {};
}

} // namespace

NamesList read_names(const QString& file, const QByteArray& bytes)
{
    const DecodedFile decoded = decode_names_file(bytes);
    NamesList list{decoded.encoding, {}, {}};
    QHash<QString, int> seen;
    const auto fault = [&](int line, const QString& cause) {
        list.faults << QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(cause);
    };
    for (const RawLine& line : decoded.lines) {
        // A misfit line is not trimmed or checked further. Its cause depends only on whether the
        // chosen decoding was UTF-16.
        if (!line.fits) {
            fault(line.number, undecodable_cause(decoded.utf16));
            continue;
        }
        const QString name = trimmed(line.text);
        if (name.isEmpty() || name.startsWith(u'#'))
            continue;
        if (const QString cause = cause_against(name, seen); !cause.isEmpty()) {
            fault(line.number, cause);
            continue;
        }
        seen.insert(name, line.number);
        list.names << name;
    }
    // This fault has no line number and comes only when no line gave a name or a fault, for
    // example a file of blank and # lines.
    if (list.names.isEmpty() && list.faults.isEmpty())
        list.faults << file + QStringLiteral(": 文件里没有名字（空行和以 # 开头的行不算名字）");
    return list;
}

NamesList read_names_file(const QString& file)
{
    QFile in(file);
    const bool opened = in.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? in.readAll() : QByteArray();
    // A file that opens but fails during readAll is reported too, with the same QFile's
    // errorString; the encoding and the names stay empty.
    if (!opened || in.error() != QFileDevice::NoError)
        return {{}, {}, {file + QStringLiteral(": 无法读取名单文件：") + in.errorString()}};
    return read_names(file, bytes);
}

} // namespace roster_generation

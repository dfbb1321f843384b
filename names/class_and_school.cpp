/*
 * Checks a school's and a class's names, returning the message for the first rule broken, led by
 * its option, or an empty text when the name passes.
 */
#include "names_text.h"

#include <QList>

#include <algorithm>

namespace names {

namespace {

// Control characters plus the Unicode line and paragraph separators, judged per code point.
bool breaks_a_line(uint c)
{
    return QChar::category(c) == QChar::Other_Control || c == 0x2028 || c == 0x2029;
}

bool has_line_break_or_control(const QString& text)
{
    const auto chars = text.toUcs4();
    return std::any_of(chars.begin(), chars.end(), breaks_a_line);
}

qsizetype characters(const QString& text)
{
    // Counts code points, so a character outside the BMP counts once, not as two UTF-16 units.
    return text.toUcs4().size();
}

} // namespace

QString school_fault(const QString& school)
{
    const QString start = QStringLiteral("--school：");
    // A name of only spaces counts as empty.
    if (school.trimmed().isEmpty())
        return start + QStringLiteral("学校名称是空的");
    if (has_line_break_or_control(school))
        return start + QStringLiteral("学校名称不能含有换行或控制字符");
    // Checked last, so a long name with a line break reports the break.
    if (characters(school) > longest_school)
        return start + QStringLiteral("学校名称“%1”有 %2 个字，最多 %3 个字")
                           .arg(school)
                           .arg(characters(school))
                           .arg(longest_school);
    return {};
}

QString class_fault(const QString& name)
{
    const QString start = QStringLiteral("--class：");
    if (name.trimmed().isEmpty())
        return start + QStringLiteral("班级名称是空的");
    if (has_line_break_or_control(name))
        return start + QStringLiteral("班级名称不能含有换行或控制字符");
    if (name.contains(u'/'))
        return start + QStringLiteral("班级名称“%1”不能含有“/”").arg(name);
    if (name.startsWith(u'.'))
        return start + QStringLiteral("班级名称“%1”不能以“.”开头").arg(name);
    // The class's folder sits beside the default program's score file.
    if (name.startsWith(QLatin1String("zsm1.pkl")))
        return start + QStringLiteral("班级名称“%1”不能以“zsm1.pkl”开头，这是成绩文件的名字").arg(name);
    // Counted in code points, as for the school.
    if (characters(name) > 30)
        return start + QStringLiteral("班级名称“%1”有 %2 个字，最多 30 个字").arg(name).arg(characters(name));
    return {};
}

} // namespace names

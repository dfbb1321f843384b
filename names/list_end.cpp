/*
 * Recognises the totals, averages, signatures and remarks that follow a list of names, and words
 * the note and fault messages about them.
 */
#include "list_end.h"

#include "name_checks.h"

#include <QStringList>

namespace names {

bool is_after_list(const QString& text, bool in_names_column)
{
    static const QStringList labels{QStringLiteral("合计"),     QStringLiteral("总计"),   QStringLiteral("班主任"),
                                    QStringLiteral("备注"),     QStringLiteral("制表"),   QStringLiteral("平均分"),
                                    QStringLiteral("平均成绩"), QStringLiteral("平均值"), QStringLiteral("平均数")};
    const QString t = trimmed(text);
    // Both the full-width and the ASCII colon count as a label.
    if (t.contains(u'：') || t.contains(u':'))
        return true;
    for (const QString& label : labels)
        if (t.startsWith(label))
            return true;
    // Examples: "平均分" is a label everywhere, through the list above. A text starting with "平均" and
    // matching no label counts only outside the names columns.
    return !in_names_column && t.startsWith(QStringLiteral("平均"));
}

QString after_list_note(const QString& text)
{
    return QStringLiteral("“%1”在名字下面，是名单末尾的合计、签名或备注，不算名字").arg(quoted(text));
}

QString within_list_cause(const QString& text, const QString& here)
{
    return here + QStringLiteral("“%1”像是合计、签名或备注，不像名字（名字里没有冒号，也不以“合计”“备注”这些词开头）；"
                                 "请改好%2，或把它移到名单下面").arg(quoted(text), here);
}

} // namespace names

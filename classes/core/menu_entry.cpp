#include "menu_entry.h"

#include "class_place.h"

#include <algorithm>

namespace classes {

namespace {

// A string value as the desktop entry format escapes it: a backslash and
// the line breaks and tabs a documents folder's path may hold, which would
// otherwise end the line and start another key.
QString desktop_value(const QString& text)
{
    QString escaped;
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

QString exec_argument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // "%" begins a field code: a literal one is written twice.
    const QString literal = QString(argument).replace(u'%', QStringLiteral("%%"));
    if (!literal.isEmpty() && std::none_of(literal.begin(), literal.end(),
                                           [](QChar c) { return reserved.contains(c); }))
        return literal;
    QString quoted = QStringLiteral("\"");
    for (QChar c : literal) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

QByteArray menu_entry_text(const ClassRecord& record, const QString& program)
{
    const QString exec = exec_argument(program) + QStringLiteral(" --class ") + record.id;
    const QString text = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=成长记录（%1）\n"
        "GenericName=课堂奖励积分\n"
        "Comment=幸运星抽签、记录奖励分值、查看成长图表；成绩保存在 %2\n"
        "Exec=%3\n"
        "Icon=%4\n"
        "Terminal=false\n"
        "StartupWMClass=%5\n"
        "Categories=Education;\n"
        "Keywords=积分;奖励;抽签;成绩;classroom;\n")
        .arg(desktop_value(record.name), desktop_value(record.scores_folder), desktop_value(exec),
             desktop_id(record.id), QString::fromLatin1(window_class(record.id)));
    return text.toUtf8();
}

} // namespace classes

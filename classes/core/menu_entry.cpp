#include "menu_entry.h"

#include "class_place.h"

#include <algorithm>

namespace classes {

namespace {

// A string value: a backslash is written twice, and no line may break it
// (the class's name rules allow no line breaks).
QString desktop_value(QString text)
{
    return text.replace(u'\\', QStringLiteral("\\\\"));
}

} // namespace

QString exec_argument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (!argument.isEmpty() && std::none_of(argument.begin(), argument.end(),
                                            [](QChar c) { return reserved.contains(c); }))
        return argument;
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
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

#include "fault_lines.h"

#include <QRegularExpression>

namespace classes {

QStringList fault_lines(const QStringList& faults, const QString& shown_as)
{
    // A text file's line is a number; a spreadsheet's row comes as 第 N 行.
    const QRegularExpression by_line(u'^' + QRegularExpression::escape(shown_as) +
                                         QStringLiteral(":(?:(\\d+)|第 (\\d+) 行): (.*)$"),
                                     QRegularExpression::DotMatchesEverythingOption);
    const QString prefix = shown_as + QStringLiteral(": ");
    QStringList lines;
    for (const QString& fault : faults) {
        if (const auto match = by_line.match(fault); match.hasMatch())
            lines << QStringLiteral("第 %1 行：%2").arg(match.captured(1) + match.captured(2), match.captured(3));
        else
            lines << (fault.startsWith(prefix) ? fault.mid(prefix.size()) : fault);
    }
    return lines;
}

} // namespace classes

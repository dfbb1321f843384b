/*
 * Builds the Chinese faults and notes that the table readers share, and names spreadsheet columns
 * by letters.
 */
#include "sheet.h"

namespace names {

QString column_letters(int column)
{
    QString letters;
    // Bijective base 26: 28 gives (27 % 26) = 1, 'B', then 27 / 26 = 1 gives 'A', so "AB"; a
    // column of zero or less gives an empty text.
    for (; column > 0; column = (column - 1) / 26)
        letters.prepend(QChar(u'A' + (column - 1) % 26));
    return letters;
}

QString too_large_fault()
{
    return QStringLiteral("表格太大（超过 %1 行、%2 列或 %3 格），不像是一个班级的名单")
        .arg(most_rows).arg(most_columns).arg(most_cells);
}

QString too_much_text_fault()
{
    return QStringLiteral("表格里的文字太多（所有格子加起来超过 %1 个字），不像是一个班级的名单").arg(most_text);
}

QString sheets_note(const QString& taken, int sheets, int hidden, bool first)
{
    // Checked before the count of sheets, so a workbook whose only sheet is hidden still gets this
    // note.
    if (hidden >= sheets)
        return QStringLiteral("表格里的工作表都是隐藏的，读了第一个工作表“%1”").arg(taken);
    if (sheets <= 1)
        return {};
    QString note = (first ? QStringLiteral("只读了第一个工作表“%1”") : QStringLiteral("只读了第一个没有隐藏的工作表“%1”")).arg(taken)
                   + QStringLiteral("，其余 %1 个工作表没有读").arg(sheets - 1);
    if (hidden > 0)
        note += QStringLiteral("（其中 %1 个是隐藏的）").arg(hidden);
    return note;
}

} // namespace names

#pragma once

// What an exported table holds, whatever its format: the title, the date
// line, the header and, per name, its rank among the scores.

#include "table_snapshot.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QDate;

namespace classroom {

enum class SheetFormat { xlsx, csv };

// The format that a file name's suffix asks for, ignoring case; nothing for
// another suffix or none.
std::optional<SheetFormat> format_of(const QString& path);

// The name an export offers: 成长记录-<class, else 成长记录>-<YYYY-MM-DD>.xlsx.
QString export_file_name(const TableHeading& heading, const QDate& date);

// "<school> <class> 成长记录", the class left out where there is none.
QString sheet_title(const TableHeading& heading);

// "导出日期：<年>年<月>月<日>日".
QString export_date(const QDate& date);

// 序号 姓名 分数 名次.
QStringList sheet_header();

// Each name's rank by score, highest first, equal scores sharing a rank
// and the next rank counting them all (1, 2, 2, 4).
QList<qsizetype> ranks_of(const QList<ChartPoint>& points);

// The score as a number where a double holds it exactly (|score| <= 2^53);
// nothing where it would be rounded, or where the text is no decimal, so
// that it goes out as text.
std::optional<double> exact_number(const QString& score);

// How many columns of a fixed-width cell the text takes: Han characters
// and other wide ones count two.
int text_width(const QString& text);

} // namespace classroom

#pragma once

// What the history's sheets of a workbook say, apart from the cells'
// values: the headers, a lesson's start, whether an award counts.

#include "history_view.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace classroom {

// 日期 时间 姓名 分数 加分后总分 课 不要了.
QStringList award_sheet_header();

// A lesson by its start, "12月17日 09:31", read from its record's name
// ("2026-12-17 09.31.05 …"); the name itself where it holds no start.
QString lesson_words(const QString& lesson_id);

// Under 不要了: 否 (counted), 是 (set aside), 未保存 (a lost lesson's award
// neither taken back nor set aside yet).
QString set_aside_words(history::AwardState state);

// 姓名, then for each week "<M月D日>那周 得分" and "<M月D日>那周 总分", by
// its Monday; with the year ("2026年12月28日那周") where the weeks fall in
// more than one year, so that no two weeks read alike.
QStringList weekly_header(const QList<QDate>& mondays);

} // namespace classroom

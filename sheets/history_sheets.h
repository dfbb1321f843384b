#pragma once

// The history's sheets of an exported workbook, after 成绩. Their header
// is the first row, frozen, so that Excel's filter and sort take the
// columns as they are.

#include "history_view.h"

#include <QtGlobal>

#include <xlsxwriter.h>

namespace classroom {

// Rows of 明细 for awards: a sheet's rows but its header and the note of
// what did not fit.
inline constexpr qsizetype most_award_rows = qsizetype(LXW_ROW_MAX) - 2;

// 明细: every award, newest first, as the chart window's view lists them:
// its day and time (date and time cells), the name, the points, the total
// after it, its lesson by its start and 不要了 (history_words.h). Filtered
// from its header. A history of more than `most_rows` awards keeps the
// newest and says in the row below them how many older ones it left out.
void add_award_sheet(lxw_workbook* book, const history::History& history, qsizetype most_rows = most_award_rows);

// 每周: one row a student, two columns a week with lessons: the points
// earned that week and the total at its end. The names stay in view
// beside the weeks.
void add_weekly_sheet(lxw_workbook* book, const history::WeeklyTable& weeks);

} // namespace classroom

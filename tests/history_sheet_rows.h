#pragma once

// The rows the tests expect on the export's history sheets, as
// read_sheet.py reads them back.

#include "history_view.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace sheet_testing {

// One row of 明细 as the teacher reads it.
struct ShownAward {
    const char* day;        // "2026-12-01"
    const char* time;       // "09:20:00"
    QString name;
    QString points;
    QString total;
    const char* lesson;     // "12月1日 09:15"
    const char* set_aside;  // 是, 否 or 未保存
};

// A row of text cells.
QJsonArray header_row(const QStringList& header);

// 明细: its header, then the rows.
QJsonArray expected_awards(const std::vector<ShownAward>& shown);

// 每周 as the history's own weekly table has it, cell by cell.
QJsonArray expected_weeks(const history::WeeklyTable& weeks);

} // namespace sheet_testing

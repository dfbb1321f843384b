/*
 * Builds the JSON rows the sheet tests expect from read_back: the header of 明细 or 每周 as text
 * cells, then one row per award or student, made with sheet_readback's cell helpers. Header texts
 * come from history_words.h, the functions the HistoryWords tests check on their own.
 */
#include "history_sheet_rows.h"

#include "history_words.h"
#include "sheet_readback.h"

namespace sheet_testing {

QJsonArray header_row(const QStringList& header)
{
    QJsonArray row;
    for (const QString& text : header)
        row.append(text_cell(text));
    return row;
}

QJsonArray expected_awards(const std::vector<ShownAward>& shown)
{
    QJsonArray rows{header_row(classroom::award_sheet_header())};
    // The day becomes a midnight moment by appending "T00:00:00"; the time stands alone. Points
    // and total are decimal cells, and the lesson and set-aside words are text.
    for (const ShownAward& s : shown)
        rows.append(QJsonArray{moment_cell(QString::fromLatin1(s.day) + QStringLiteral("T00:00:00")),
                               moment_cell(QString::fromLatin1(s.time)), text_cell(s.name), decimal_cell(s.points),
                               decimal_cell(s.total), text_cell(QString::fromUtf8(s.lesson)),
                               text_cell(QString::fromUtf8(s.set_aside))});
    return rows;
}

QJsonArray expected_weeks(const history::WeeklyTable& weeks)
{
    QJsonArray rows{header_row(classroom::weekly_header(weeks.mondays))};
    // Name, then an earned and a total cell for each week in order, two columns per Monday as
    // weekly_header lays them out.
    for (const history::WeekRow& student : weeks.rows) {
        QJsonArray row{text_cell(student.name)};
        for (const history::WeekCell& week : student.weeks)
            row << decimal_cell(week.earned) << decimal_cell(week.total);
        rows.append(row);
    }
    return rows;
}

} // namespace sheet_testing

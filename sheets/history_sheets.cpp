/*
 * Writes the history's two workbook sheets with libxlsxwriter: 明细 lists awards newest first with
 * date and time cells, and 每周 gives each student two columns per week. Each sheet writes its
 * header first and tracks column widths while it writes cells. It then freezes panes, applies the
 * widths and sets up printing. The award sheet caps its rows and notes how many older awards it
 * left out.
 */
#include "history_sheets.h"

#include "history_words.h"
#include "local_day.h"
#include "xlsx_cells.h"

#include <QTime>

#include <algorithm>
#include <vector>

namespace classroom {

namespace {

constexpr lxw_row_t header_row = 0;
constexpr lxw_row_t first_row = 1;

// The column order of 明细; state_column comes last, and the autofilter uses it as its right edge.
enum AwardColumn : lxw_col_t { day_column, time_column, name_column, points_column, total_column, lesson_column, state_column };

struct AwardFormats {
    lxw_format* day;
    lxw_format* time;
};

// By the same offset as local_day, a moment beyond the clock's range
// keeping its UTC time.
QTime local_second(const history::Moment& moment)
{
    constexpr std::int64_t msecs_a_day = 86'400'000;
    std::int64_t local = 0;
    if (__builtin_add_overflow(moment.utc_msecs, std::int64_t{moment.offset_seconds} * 1000, &local))
        local = moment.utc_msecs;
    // The double modulo keeps the time of day non-negative for moments before the epoch: a local
    // value of -1500 ms gives 86398500, which shows as 23:59:58 once cut to whole seconds.
    const std::int64_t of_day = (local % msecs_a_day + msecs_a_day) % msecs_a_day;
    return QTime::fromMSecsSinceStartOfDay(int(of_day / 1000 * 1000));
}

std::vector<QString> lessons_words(const QStringList& lessons)
{
    std::vector<QString> words;
    words.reserve(std::size_t(lessons.size()));
    for (const QString& id : lessons)
        words.push_back(lesson_words(id));
    return words;
}

// The moment as the recording computer's clock showed it then, to the
// second: the day the history's views count it in, and its time of day.
void write_moment(lxw_worksheet* sheet, lxw_row_t row, const history::Moment& moment, const AwardFormats& formats)
{
    write_number(sheet, row, day_column, spreadsheet_day(history::local_day(moment)), formats.day);
    write_number(sheet, row, time_column, spreadsheet_time(local_second(moment)), formats.time);
}

void write_award(lxw_worksheet* sheet, lxw_row_t row, const history::LessonAward& award, const QString& lesson,
                 const AwardFormats& formats)
{
    write_moment(sheet, row, award.award.moment, formats);
    write_text(sheet, row, name_column, award.award.name);
    write_decimal(sheet, row, points_column, award.award.points);
    write_decimal(sheet, row, total_column, award.award.total);
    write_text(sheet, row, lesson_column, lesson);
    write_text(sheet, row, state_column, set_aside_words(award.state));
}

void take_award_widths(ColumnWidths& widths, const history::LessonAward& award, const QString& lesson)
{
    widths.take_name(name_column, award.award.name);
    widths.take_whole(points_column, award.award.points);
    widths.take_whole(total_column, award.award.total);
    widths.take_name(lesson_column, lesson);
}

} // namespace

void add_award_sheet(lxw_workbook* book, const history::History& history, qsizetype most_rows)
{
    lxw_worksheet* sheet = workbook_add_worksheet(book, "明细");
    const QStringList header = award_sheet_header();
    write_header(book, sheet, header_row, header);
    const AwardFormats formats{number_format(book, "yyyy-mm-dd"), number_format(book, "hh:mm:ss")};
    const std::vector<QString> lessons = lessons_words(history.lessons);
    ColumnWidths widths(header);
    // Sample texts of a full date and time size these columns, because their cells hold numbers
    // shown through a format.
    widths.take_whole(day_column, QStringLiteral("2026-12-17"));
    widths.take_whole(time_column, QStringLiteral("09:31:05"));
    const qsizetype count = history.awards.size();
    const qsizetype written = std::min(count, most_rows);
    for (qsizetype i = 0; i < written; ++i) {
        // Row i takes the award i places from the end, so with 5 awards and most_rows 3 the rows
        // hold awards 4, 3 and 2.
        const history::LessonAward& award = history.awards[count - 1 - i];
        // A lesson index outside the lesson list leaves the lesson cell empty.
        const bool known = award.lesson >= 0 && std::size_t(award.lesson) < lessons.size();
        const QString& lesson = known ? lessons[std::size_t(award.lesson)] : QString();
        write_award(sheet, lxw_row_t(first_row + lxw_row_t(i)), award, lesson, formats);
        take_award_widths(widths, award, lesson);
    }
    const auto last_row = lxw_row_t(first_row + lxw_row_t(written));
    // With those numbers, the row after the last award says that 2 older records were left out.
    if (written < count)
        write_text(sheet, last_row, day_column,
                   QStringLiteral("还有 %1 条更早的记录，一张表放不下").arg(count - written));
    worksheet_freeze_panes(sheet, first_row, 0);
    // The filter ends at last_row - 1, the last award row, so the note stays outside it; with no
    // awards it covers the header alone.
    worksheet_autofilter(sheet, header_row, day_column, last_row - 1, state_column);
    widths.apply(sheet);
    set_up_printing(sheet, header_row, false);
}

void add_weekly_sheet(lxw_workbook* book, const history::WeeklyTable& weeks)
{
    lxw_worksheet* sheet = workbook_add_worksheet(book, "每周");
    const QStringList header = weekly_header(weeks.mondays);
    write_header(book, sheet, header_row, header);
    ColumnWidths widths(header);
    for (qsizetype i = 0; i < weeks.rows.size(); ++i) {
        const history::WeekRow& student = weeks.rows[i];
        const auto row = lxw_row_t(first_row + lxw_row_t(i));
        write_text(sheet, row, 0, student.name);
        widths.take_name(0, student.name);
        for (qsizetype week = 0; week < student.weeks.size(); ++week) {
            // Week w takes columns 1 + 2w and 2 + 2w, beside the name in column 0, so week 2 lands
            // in columns 5 and 6.
            const auto column = lxw_col_t(1 + 2 * week);
            const history::WeekCell& cell = student.weeks[week];
            write_decimal(sheet, row, column, cell.earned);
            write_decimal(sheet, row, column + 1, cell.total);
            widths.take_whole(column, cell.earned);
            widths.take_whole(column + 1, cell.total);
        }
    }
    worksheet_freeze_panes(sheet, first_row, 1);
    widths.apply(sheet);
    set_up_printing(sheet, header_row, true);
}

} // namespace classroom

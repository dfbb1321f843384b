/*
 * Writes the export's workbook through libxlsxwriter: the 成绩 sheet built here, then the history's
 * two sheets, then the close that writes the file. The title, date line and header take rows 0 to
 * 2, and scores start at row 3. Errors at the close become ScoreError with errno when they are
 * file failures, SheetError otherwise.
 */
#include "xlsx_writer.h"

#include "path_text.h"

#include "error.h"
#include "history_sheets.h"
#include "score_sheet.h"
#include "sheet_error.h"
#include "xlsx_cells.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cerrno>
#include <memory>
#include <string>

namespace classroom {

namespace {

constexpr lxw_row_t title_row = 0;
constexpr lxw_row_t date_row = 1;
constexpr lxw_row_t header_row = 2;
constexpr lxw_row_t first_row = 3;

// If a sheet throws, the unique_ptr still closes the workbook, so it is not left open.
struct CloseWorkbook {
    void operator()(lxw_workbook* book) const { workbook_close(book); }
};
using Workbook = std::unique_ptr<lxw_workbook, CloseWorkbook>;

void set_widths(lxw_worksheet* sheet, const QList<ChartPoint>& points)
{
    ColumnWidths widths(sheet_header());
    const QString count = QString::number(points.size());
    // The serial number and the rank never exceed the count of points, so its digits are the
    // widest either column needs.
    widths.take_whole(0, count);
    widths.take_whole(3, count);
    for (const ChartPoint& p : points) {
        widths.take_name(1, p.name);
        widths.take_whole(2, p.score);
    }
    widths.apply(sheet);
}

void write_rows(lxw_worksheet* sheet, const QList<ChartPoint>& points)
{
    const QList<qsizetype> ranks = ranks_of(points);
    for (qsizetype i = 0; i < points.size(); ++i) {
        // Point i goes in row first_row + i, so the first point sits in row 3, just under the
        // header.
        const auto row = lxw_row_t(first_row + lxw_row_t(i));
        write_number(sheet, row, 0, double(i + 1));
        write_text(sheet, row, 1, points[i].name);
        write_decimal(sheet, row, 2, points[i].score);
        write_number(sheet, row, 3, double(ranks[i]));
    }
}

void add_score_sheet(lxw_workbook* book, const SheetContent& content)
{
    lxw_worksheet* sheet = workbook_add_worksheet(book, "成绩");
    write_text(sheet, title_row, 0, sheet_title(content.heading), bold(book, 14));
    write_text(sheet, date_row, 0, export_date(content.date));
    write_header(book, sheet, header_row, sheet_header());
    write_rows(sheet, content.points);
    // Freezes rows 0 to 2, so the title, date and header stay in view while the rows scroll.
    worksheet_freeze_panes(sheet, first_row, 0);
    set_widths(sheet, content.points);
    set_up_printing(sheet, header_row, false);
}

// The library's failures of a file leave the system's errno: a full disk
// then says so in the teacher's words as any other export's would.
bool is_file_failure(lxw_error result)
{
    switch (result) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return true;
    default:
        return false;
    }
}

void close_workbook(Workbook book)
{
    // Cleared first, so that an errno left by an earlier call is not taken as the close's own
    // cause.
    errno = 0;
    // Released before closing, so the unique_ptr does not close the workbook a second time.
    const lxw_error closed = workbook_close(book.release());
    const int error = errno;
    if (closed == LXW_NO_ERROR)
        return;
    const std::string report = std::string("cannot write the workbook: ") + lxw_strerror(closed);
    if (is_file_failure(closed) && error != 0)
        throw scores::ScoreError(scores::Step::write, error, report);
    throw SheetError(report, QStringLiteral("生成表格时出错"));
}

} // namespace

void write_xlsx(const QString& path, const SheetContent& content)
{
    const QByteArray file = platform::path_bytes(path);
    QByteArray folder = platform::path_bytes(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    // The library's temporary files go beside the workbook. `folder` is declared before `book`, so
    // the buffer this points into outlives the workbook even while an exception unwinds.
    options.tmpdir = folder.data();
    Workbook book(workbook_new_opt(file.constData(), &options));
    if (!book)
        throw SheetError("cannot start a workbook at " + path.toStdString(), QStringLiteral("生成表格时出错"));
    add_score_sheet(book.get(), content);
    add_award_sheet(book.get(), content.history);
    add_weekly_sheet(book.get(), history::weekly_table(content.history));
    close_workbook(std::move(book));
}

} // namespace classroom

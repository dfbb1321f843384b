#include "xlsx_writer.h"

#include "error.h"
#include "score_sheet.h"
#include "sheet_error.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

namespace classroom {

namespace {

constexpr lxw_row_t title_row = 0;
constexpr lxw_row_t date_row = 1;
constexpr lxw_row_t header_row = 2;
constexpr lxw_row_t first_row = 3;
constexpr uint8_t a4_paper = 9;
// A name column no wider than this: longer names wrap nothing, they run on.
constexpr int widest_column = 60;

struct CloseWorkbook {
    void operator()(lxw_workbook* book) const { workbook_close(book); }
};
using Workbook = std::unique_ptr<lxw_workbook, CloseWorkbook>;

void check(lxw_error result, lxw_row_t row)
{
    if (result == LXW_NO_ERROR)
        return;
    const std::string report = "row " + std::to_string(row + 1) + ": " + lxw_strerror(result);
    if (result == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        throw SheetError(report, QStringLiteral("第 %1 行的名字太长，表格的一格放不下").arg(row + 1));
    throw SheetError(report, QStringLiteral("生成表格时出错（第 %1 行）").arg(row + 1));
}

// The format writes a character that XML cannot hold as _xHHHH_, and the
// library does so for control characters; a name that holds such a form
// itself keeps it by its underscore written the same way.
QString kept_literally(QString text)
{
    static const QRegularExpression escape_form(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    return text.replace(escape_form, QStringLiteral("_x005F_"));
}

void write_text(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const QString& text, lxw_format* format)
{
    check(worksheet_write_string(sheet, row, column, kept_literally(text).toUtf8().constData(), format), row);
}

void write_number(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, double number)
{
    check(worksheet_write_number(sheet, row, column, number, nullptr), row);
}

// A score that a double would round goes out as its digits.
void write_score(lxw_worksheet* sheet, lxw_row_t row, const QString& score)
{
    if (const auto number = exact_number(score))
        write_number(sheet, row, 2, *number);
    else
        write_text(sheet, row, 2, score, nullptr);
}

lxw_format* bold(lxw_workbook* book, double size = 0)
{
    lxw_format* format = workbook_add_format(book);
    format_set_bold(format);
    if (size > 0)
        format_set_font_size(format, size);
    return format;
}

// Each column as wide as its widest cell below the title, with room to spare.
void set_widths(lxw_worksheet* sheet, const QList<ChartPoint>& points)
{
    const QStringList header = sheet_header();
    int widths[4] = {};
    for (int column = 0; column < 4; ++column)
        widths[column] = text_width(header[column]);
    const int count_width = int(QString::number(points.size()).size());
    widths[0] = std::max(widths[0], count_width);
    widths[3] = std::max(widths[3], count_width);
    for (const ChartPoint& p : points) {
        widths[1] = std::max(widths[1], std::min(text_width(p.name), widest_column));
        widths[2] = std::max(widths[2], text_width(p.score));
    }
    for (lxw_col_t column = 0; column < 4; ++column)
        worksheet_set_column(sheet, column, column, widths[column] + 2, nullptr);
}

void set_up_printing(lxw_worksheet* sheet)
{
    worksheet_set_paper(sheet, a4_paper);
    worksheet_set_portrait(sheet);
    worksheet_fit_to_pages(sheet, 1, 0);
    worksheet_repeat_rows(sheet, header_row, header_row);
}

void write_rows(lxw_worksheet* sheet, const QList<ChartPoint>& points)
{
    const QList<qsizetype> ranks = ranks_of(points);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const auto row = lxw_row_t(first_row + lxw_row_t(i));
        write_number(sheet, row, 0, double(i + 1));
        write_text(sheet, row, 1, points[i].name, nullptr);
        write_score(sheet, row, points[i].score);
        write_number(sheet, row, 3, double(ranks[i]));
    }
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
    errno = 0;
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

void write_xlsx(const QString& path, const QList<ChartPoint>& points, const TableHeading& heading,
                const QDate& date)
{
    const QByteArray file = QFile::encodeName(path);
    QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    options.tmpdir = folder.data();
    Workbook book(workbook_new_opt(file.constData(), &options));
    if (!book)
        throw SheetError("cannot start a workbook at " + path.toStdString(), QStringLiteral("生成表格时出错"));
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), "成绩");
    write_text(sheet, title_row, 0, sheet_title(heading), bold(book.get(), 14));
    write_text(sheet, date_row, 0, export_date(date), nullptr);
    lxw_format* header_format = bold(book.get());
    format_set_align(header_format, LXW_ALIGN_CENTER);
    format_set_bottom(header_format, LXW_BORDER_THIN);
    const QStringList header = sheet_header();
    for (lxw_col_t column = 0; column < 4; ++column)
        write_text(sheet, header_row, column, header[column], header_format);
    write_rows(sheet, points);
    worksheet_freeze_panes(sheet, first_row, 0);
    set_widths(sheet, points);
    set_up_printing(sheet);
    close_workbook(std::move(book));
}

} // namespace classroom

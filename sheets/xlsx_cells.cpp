/*
 * Wraps libxlsxwriter's cell, format and layout calls for the workbook's sheets. Every write goes
 * through check, which turns a library error into SheetError. write_decimal picks a number or a
 * text cell through exact_number. ColumnWidths collects the widest text per column and sets the
 * widths once the rows are known.
 */
#include "xlsx_cells.h"

#include "score_sheet.h"
#include "sheet_error.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <string>

namespace classroom {

namespace {

constexpr uint8_t a4_paper = 9;
constexpr int widest_column = 60;

// The format writes a character that XML cannot hold as _xHHHH_, and the
// library does so for control characters; a text that holds such a form
// itself keeps it by its underscore written the same way.
QString kept_literally(QString text)
{
    static const QRegularExpression escape_form(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    // Only the underscore is replaced: "_x0041_" becomes "_x005F_x0041_", which a reader decodes
    // back to the literal "_x0041_".
    return text.replace(escape_form, QStringLiteral("_x005F_"));
}

} // namespace

void check(lxw_worksheet* sheet, lxw_error result, lxw_row_t row)
{
    if (result == LXW_NO_ERROR)
        return;
    // The library counts rows from zero and the sheet shows them from one, so row 3 is reported as
    // 第 4 行.
    const QString where = QStringLiteral("“%1”表第 %2 行").arg(QString::fromUtf8(sheet->name)).arg(row + 1);
    const std::string report = where.toStdString() + ": " + lxw_strerror(result);
    // Only a text too long for a cell gets its own words. Every other error shares the general
    // message with the place.
    if (result == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        throw SheetError(report, where + QStringLiteral("的名字太长，表格的一格放不下"));
    throw SheetError(report, QStringLiteral("生成表格时出错（%1）").arg(where));
}

void write_text(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const QString& text, lxw_format* format)
{
    check(sheet, worksheet_write_string(sheet, row, column, kept_literally(text).toUtf8().constData(), format), row);
}

void write_number(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, double number, lxw_format* format)
{
    check(sheet, worksheet_write_number(sheet, row, column, number, format), row);
}

void write_decimal(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const QString& decimal)
{
    if (const auto number = exact_number(decimal))
        write_number(sheet, row, column, *number);
    else
        write_text(sheet, row, column, decimal);
}

double spreadsheet_day(const QDate& day)
{
    // 1900-01-01 gives 2; the result is always a whole number of days.
    return double(QDate(1899, 12, 30).daysTo(day));
}

double spreadsheet_time(const QTime& time)
{
    // A day has 86,400,000 ms, so 12:00 gives 0.5.
    return time.msecsSinceStartOfDay() / 86'400'000.0;
}

lxw_format* bold(lxw_workbook* book, double size)
{
    lxw_format* format = workbook_add_format(book);
    format_set_bold(format);
    // A size of 0 keeps the workbook's default font size.
    if (size > 0)
        format_set_font_size(format, size);
    return format;
}

lxw_format* header_format(lxw_workbook* book)
{
    lxw_format* format = bold(book);
    format_set_align(format, LXW_ALIGN_CENTER);
    format_set_bottom(format, LXW_BORDER_THIN);
    return format;
}

lxw_format* number_format(lxw_workbook* book, const char* pattern)
{
    lxw_format* format = workbook_add_format(book);
    format_set_num_format(format, pattern);
    return format;
}

void write_header(lxw_workbook* book, lxw_worksheet* sheet, lxw_row_t row, const QStringList& header)
{
    lxw_format* format = header_format(book);
    for (qsizetype column = 0; column < header.size(); ++column)
        write_text(sheet, row, lxw_col_t(column), header[column], format);
}

void set_up_printing(lxw_worksheet* sheet, lxw_row_t header_row, bool landscape)
{
    worksheet_set_paper(sheet, a4_paper);
    if (landscape)
        worksheet_set_landscape(sheet);
    else
        worksheet_set_portrait(sheet);
    // The sheet is one page wide and any number of pages tall; 0 leaves the height free.
    worksheet_fit_to_pages(sheet, 1, 0);
    worksheet_repeat_rows(sheet, header_row, header_row);
}

ColumnWidths::ColumnWidths(const QStringList& header)
{
    for (const QString& text : header)
        widths_.push_back(text_width(text));
}

void ColumnWidths::take_name(lxw_col_t column, const QString& text)
{
    take_width(column, std::min(text_width(text), widest_column));
}

void ColumnWidths::take_whole(lxw_col_t column, const QString& text)
{
    take_width(column, text_width(text));
}

void ColumnWidths::take_width(lxw_col_t column, int width)
{
    // A column beyond the header grows the list, and new columns start at width 0.
    if (column >= widths_.size())
        widths_.resize(column + 1u);
    widths_[column] = std::max(widths_[column], width);
}

void ColumnWidths::apply(lxw_worksheet* sheet) const
{
    for (std::size_t column = 0; column < widths_.size(); ++column)
        worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), widths_[column] + 2, nullptr);
}

} // namespace classroom

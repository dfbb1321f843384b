#pragma once

// Cells as every sheet of an exported workbook writes them, each write
// checked: a failure throws SheetError naming the sheet and the row.

#include <QDate>
#include <QString>
#include <QTime>

#include <xlsxwriter.h>

#include <vector>

namespace classroom {

void check(lxw_worksheet* sheet, lxw_error result, lxw_row_t row);

// Always a text cell, whatever it looks like: "=1+1" is never a formula.
void write_text(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const QString& text,
                lxw_format* format = nullptr);
void write_number(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, double number,
                  lxw_format* format = nullptr);
// A decimal score as a number where a double holds it exactly, else its
// digits as text, so that no digit is rounded away.
void write_decimal(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const QString& decimal);

// The day and the time of day as the format counts them (days since
// 1899-12-30, the fraction of a day), for cells with a date or time format.
double spreadsheet_day(const QDate& day);
double spreadsheet_time(const QTime& time);

lxw_format* bold(lxw_workbook* book, double size = 0);
// Bold, centred, underlined by a thin border.
lxw_format* header_format(lxw_workbook* book);
// A number format of the workbook, e.g. "yyyy-mm-dd".
lxw_format* number_format(lxw_workbook* book, const char* pattern);

// The header's texts in `row`, in header_format.
void write_header(lxw_workbook* book, lxw_worksheet* sheet, lxw_row_t row, const QStringList& header);

// A4, fitted to the page's width, the header row repeated on every page.
void set_up_printing(lxw_worksheet* sheet, lxw_row_t header_row, bool landscape);

// Each column as wide as its widest text, with room to spare.
class ColumnWidths {
public:
    explicit ColumnWidths(const QStringList& header);
    // A long name does not widen its column beyond a readable width, it runs on.
    void take_name(lxw_col_t column, const QString& text);
    // Digits are shown whole, however many.
    void take_whole(lxw_col_t column, const QString& text);
    void apply(lxw_worksheet* sheet) const;

private:
    void take_width(lxw_col_t column, int width);
    std::vector<int> widths_;
};

} // namespace classroom
